#pragma once

#include <string>

namespace lj {

enum class LocalAdFormat { None, RewardedVideo, Interstitial };

// What the local network calls on one of its adverts as the advert's life goes on. Each call
// raises the matching events of the advert object; the network has updated its own state first,
// so a listener may load or show again from inside.
class LocalAd {
public:
    virtual ~LocalAd() = default;

    virtual LocalAdFormat Format() const = 0;
    // The load asked for earlier has finished: filled, or failed with inMessage.
    virtual void FinishLoad(bool inFilled, const std::string& inMessage) = 0;
    // The advert is now on the screen.
    virtual void ShowStarted() = 0;
    // The countdown ran out while the advert was on the screen (a video was watched to its end).
    virtual void CountdownFinished() = 0;
    // The advert has gone from the screen.
    virtual void ShowEnded() = 0;
    // The player tapped the advert itself, which on a phone leaves the game for the advertiser.
    virtual void Clicked() = 0;
};

} // namespace lj
