#include "AdsManager.h"

#include "ads/AdNetwork.h"
#include "ads/AdSettings.h"
#include "ads/InterstitialAd.h"
#include "ads/RewardedVideoAd.h"
#include "ads/SecondaryAdNetwork.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "game/flow/GameManager.h"
#include "game/results/CharacterCustomizationHandler.h"
#include "game/results/ContinueScreenHandler.h"
#include "game/screens/GameScreen.h"
#include "game/screens/UIManager.h"

AdsManager::AdsManager() : gameId(lj::AdSettings::FromBuild().secondNetworkGameId) {}

AdsManager::AdsManager(const AdsManager& inOther)
    : SingletonComponent(inOther), gameId(inOther.gameId), testMode(inOther.testMode) {}

AdsManager::~AdsManager() {
    if (m_lifeline) *m_lifeline = nullptr;
}

void AdsManager::OnCreate() { ClaimInstance(); }

void AdsManager::OnFirstRun() {
    if (Instance() != this) return;
    const lj::AdSettings settings = lj::AdSettings::FromBuild();
    m_network = GetScene().Service<lj::AdNetwork>();
    if (m_network == nullptr) {
        // A build without an advert network still plays; the video buttons just do nothing.
        lj::Log::Warning("no advert network is registered: rewarded videos and interstitials are off");
        return;
    }
    m_network->Initialize(settings.applicationId);
    if (auto* second = GetScene().Service<lj::SecondaryAdNetwork>())
        second->Initialize(gameId, testMode);
    else
        lj::Log::Warning("no second advert network is registered: it is not initialised");

    rewardBasedVideo = &m_network->RewardedVideo();
    m_lifeline = std::make_shared<AdsManager*>(this);
    std::weak_ptr<AdsManager*> self = m_lifeline;
    // Calls the handler only while this facade lives.
    auto bind = [self](auto inHandler) {
        return [self, inHandler](auto&&... inArgs) {
            if (auto alive = self.lock(); alive && *alive) ((*alive)->*inHandler)(inArgs...);
        };
    };
    rewardBasedVideo->Loaded.AddListener(bind(&AdsManager::HandleRewardBasedVideoLoaded));
    rewardBasedVideo->FailedToLoad.AddListener(bind(&AdsManager::HandleRewardBasedVideoFailedToLoad));
    rewardBasedVideo->Opening.AddListener(bind(&AdsManager::HandleRewardBasedVideoOpened));
    rewardBasedVideo->Started.AddListener(bind(&AdsManager::HandleRewardBasedVideoStarted));
    rewardBasedVideo->Rewarded.AddListener(bind(&AdsManager::HandleRewardBasedVideoRewarded));
    rewardBasedVideo->Closed.AddListener(bind(&AdsManager::HandleRewardBasedVideoClosed));
    rewardBasedVideo->LeftApplication.AddListener(bind(&AdsManager::HandleRewardBasedVideoLeftApplication));

    RequestRewardBasedVideo();
    RequestInterstitial();
}

void AdsManager::RequestRewardBasedVideo() {
    if (rewardBasedVideo == nullptr) return;
    rewardBasedVideo->Load(lj::AdRequest{}, lj::AdSettings::FromBuild().rewardedVideoUnitId);
}

void AdsManager::RequestInterstitial() {
    if (m_network == nullptr) return;
    // Assigning to the unique_ptr destroys the previous interstitial, so a new request gives up
    // one that was loaded but not shown.
    interstitial = m_network->CreateInterstitial(lj::AdSettings::FromBuild().interstitialUnitId);
    interstitial->Load(lj::AdRequest{});
}

void AdsManager::UserOptToWatchAd() {
    if (rewardBasedVideo == nullptr) return;
    if (rewardBasedVideo->IsLoaded()) {
        rewardBasedVideo->Show();
        return;
    }
    // Nothing is ready, for instance after a failed load, which its handler merely logs; this is
    // where another attempt starts. The video doesn't show itself once loaded: the player has to
    // ask again.
    RequestRewardBasedVideo();
}

void AdsManager::ShowInterstitial() {
    if (interstitial != nullptr && interstitial->IsLoaded()) interstitial->Show();
}

void AdsManager::HandleRewardBasedVideoLoaded() { lj::Log::Info("HandleRewardBasedVideoLoaded event received"); }

void AdsManager::HandleRewardBasedVideoFailedToLoad(const std::string& inMessage) {
    lj::Log::Info("HandleRewardBasedVideoFailedToLoad event received with message: {}", inMessage);
}

void AdsManager::HandleRewardBasedVideoOpened() { lj::Log::Info("HandleRewardBasedVideoOpened event received"); }

void AdsManager::HandleRewardBasedVideoStarted() { lj::Log::Info("HandleRewardBasedVideoStarted event received"); }

void AdsManager::HandleRewardBasedVideoClosed() {
    // Loads the next video right away, so that one can be ready by the next UserOptToWatchAd.
    RequestRewardBasedVideo();
    lj::Log::Info("HandleRewardBasedVideoClosed event received");
}

void AdsManager::HandleRewardBasedVideoRewarded(const lj::AdReward& inReward) {
    lj::Log::Info("HandleRewardBasedVideoRewarded event received for {} {}", inReward.amount, inReward.type);
    RouteReward();
}

void AdsManager::HandleRewardBasedVideoLeftApplication() {
    lj::Log::Info("HandleRewardBasedVideoLeftApplication event received");
}

// An id of 0 goes to the continue screen and 1 to the customization screen; with another value no
// screen is called. The screen or its handler may be absent, in which case a warning is logged and
// nothing is granted.
void AdsManager::RouteReward() {
    // The id as it stands now, not when the video was asked for.
    const int32_t rewardId = GameManager::Instance()->RewardID;
    UIManager* ui = UIManager::Instance();
    if (rewardId == 0) {
        lj::SceneObject* screen = ui->ScreenObject(GameScreens::ContinueScreen);
        if (auto* handler = screen != nullptr ? screen->GetComponent<ContinueScreenHandler>() : nullptr)
            handler->Reward();
        else
            lj::Log::Warning("a continue reward was earned but the continue screen has no handler");
    } else if (rewardId == 1) {
        lj::SceneObject* screen = ui->ScreenObject(GameScreens::Customization);
        if (auto* handler = screen != nullptr ? screen->GetComponent<CharacterCustomizationHandler>() : nullptr)
            handler->Reward();
        else
            lj::Log::Warning("a customization reward was earned but the customization screen has no handler");
    }
}
