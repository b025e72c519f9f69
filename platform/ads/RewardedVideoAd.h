#pragma once

#include "AdRequest.h"

#include "core/Event.h"

#include <string>
#include <string_view>

namespace lj {

// The main network's rewarded-video object, one for the whole process (AdNetwork::RewardedVideo).
// Events are raised on the main thread, at the start of a frame or inside the call that caused
// them (a close). For a video watched to the end the order is: Opening, Started, Rewarded, Closed;
// closed early: Opening, Started, Closed. After Closed the object can load the next video at once,
// even from inside a Closed listener.
class RewardedVideoAd {
public:
    virtual ~RewardedVideoAd() = default;

    // The seven events, in the order a facade subscribes to them.
    Event<> Loaded;
    Event<const std::string&> FailedToLoad; // the network's message
    Event<> Opening;
    Event<> Started;
    Event<const AdReward&> Rewarded;
    Event<> Closed;
    Event<> LeftApplication;

    // Starts loading a video for inAdUnitId; Loaded or FailedToLoad follows later. Asking while
    // a video is loading or loaded changes nothing.
    virtual void Load(const AdRequest& inRequest, std::string_view inAdUnitId) = 0;
    // Answers at once.
    virtual bool IsLoaded() const = 0;
    // Shows the loaded video full screen; ignored (with a log line) when none is loaded.
    virtual void Show() = 0;
};

} // namespace lj
