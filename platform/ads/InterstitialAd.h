#pragma once

#include "AdRequest.h"

#include "core/Event.h"

#include <string>

namespace lj {

// One interstitial advert of the main network, made for one ad unit by
// AdNetwork::CreateInterstitial. It loads once and shows once. Destroying it, even while it is on
// screen, is safe: the advert goes away without further events.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;

    Event<> Loaded;
    Event<const std::string&> FailedToLoad; // the network's message
    Event<> Opening;
    Event<> Closed;
    Event<> LeftApplication;

    // Starts loading; Loaded or FailedToLoad follows later. Ignored while loading or loaded.
    virtual void Load(const AdRequest& inRequest) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows it full screen; ignored (with a log line) when not loaded. Afterwards it is no longer loaded.
    virtual void Show() = 0;
};

} // namespace lj
