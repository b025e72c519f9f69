#include "LocalRewardedVideoAd.h"

#include "LocalAdNetwork.h"

#include "core/Log.h"

namespace lj {

LocalRewardedVideoAd::~LocalRewardedVideoAd() {
    if (LocalAdNetwork* network = *m_network) network->Forget(*this);
}

void LocalRewardedVideoAd::Load(const AdRequest& inRequest, std::string_view inAdUnitId) {
    (void)inRequest;
    LocalAdNetwork* network = *m_network;
    if (network == nullptr) return;
    if (m_state != State::Idle) {
        Log::Info("local advert network: a rewarded video is already {}; load ignored",
                  m_state == State::Loading  ? "loading"
                  : m_state == State::Loaded ? "loaded"
                                             : "showing");
        return;
    }
    m_adUnitId = inAdUnitId;
    m_state = State::Loading;
    network->QueueLoad(*this);
}

void LocalRewardedVideoAd::Show() {
    LocalAdNetwork* network = *m_network;
    if (network == nullptr) return;
    if (m_state != State::Loaded) {
        Log::Warning("local advert network: Show asked for a rewarded video that is not loaded; ignored");
        return;
    }
    m_state = State::Showing;
    if (!network->BeginShow(*this)) m_state = State::Loaded;
}

void LocalRewardedVideoAd::FinishLoad(bool inFilled, const std::string& inMessage) {
    if (m_adUnitId.empty()) {
        m_state = State::Idle;
        FailedToLoad.Invoke("Invalid ad unit id");
        return;
    }
    m_state = inFilled ? State::Loaded : State::Idle;
    if (inFilled)
        Loaded.Invoke();
    else
        FailedToLoad.Invoke(inMessage);
}

void LocalRewardedVideoAd::ShowStarted() {
    Opening.Invoke();
    Started.Invoke();
}

void LocalRewardedVideoAd::CountdownFinished() {
    LocalAdNetwork* network = *m_network;
    if (network == nullptr) return;
    const AdReward reward{network->Settings().rewardType, network->Settings().rewardAmount};
    Rewarded.Invoke(reward);
}

void LocalRewardedVideoAd::ShowEnded() {
    // Idle before Closed goes out, so a listener can ask for the next video at once.
    m_state = State::Idle;
    Closed.Invoke();
}

} // namespace lj
