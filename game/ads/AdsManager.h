#pragma once

#include "ads/AdRequest.h"
#include "game/flow/SingletonComponent.h"

#include <memory>
#include <string>

namespace lj {
class AdNetwork;
class InterstitialAd;
class RewardedVideoAd;
} // namespace lj

// The one door to the advert networks: initialises both at start, keeps a rewarded video and an
// interstitial of the main network loaded, shows them when asked, and hands an earned reward to
// the screen that asked for it (chosen by GameManager::RewardID at the moment the reward comes).
// One per process; a later copy removes its own object when created.
class AdsManager : public SingletonComponent<AdsManager> {
public:
    std::unique_ptr<lj::InterstitialAd> interstitial;
    lj::RewardedVideoAd* rewardBasedVideo = nullptr;
    std::string gameId;
    bool testMode = false;

    AdsManager();
    // A copy is a new facade: it takes the authored settings, never the live adverts.
    AdsManager(const AdsManager& inOther);
    ~AdsManager() override;

    void OnCreate() override;
    void OnFirstRun() override;

    // Shows the rewarded video when one is loaded; otherwise asks for one and shows nothing.
    // The caller writes GameManager::RewardID first.
    void UserOptToWatchAd();
    // Shows the interstitial when it is loaded; otherwise nothing happens.
    void ShowInterstitial();
    void RequestInterstitial();

    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& inMessage);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const lj::AdReward& inReward);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

private:
    void RequestRewardBasedVideo();
    void RouteReward();

    lj::AdNetwork* m_network = nullptr;
    // The network's events may outlive this component: its listeners check this first.
    std::shared_ptr<AdsManager*> m_lifeline;
};
