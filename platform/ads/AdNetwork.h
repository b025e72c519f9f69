#pragma once

#include <memory>
#include <string_view>

namespace lj {

class InterstitialAd;
class RewardedVideoAd;

// The main advert network as the game's advert facade sees it: the local network in development
// and tests, a real SDK behind the same calls on a phone. Found with scene.Service<AdNetwork>().
// Main thread only.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // Once, at start, with the application id from AdSettings. No completion callback.
    virtual void Initialize(std::string_view inApplicationId) = 0;
    // The process-wide rewarded-video object; the reference lives as long as the network.
    virtual RewardedVideoAd& RewardedVideo() = 0;
    // A new interstitial for inAdUnitId. It must not outlive the network.
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(std::string_view inAdUnitId) = 0;
};

} // namespace lj
