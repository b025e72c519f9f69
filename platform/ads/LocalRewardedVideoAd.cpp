/*
 * Runs a reusable rewarded video: Load queues a request from Idle, the show callbacks raise the
 * events, and the end of a show returns it to Idle.
 */
#include "LocalRewardedVideoAd.h"

#include "LocalAdNetwork.h"

#include "core/Log.h"

namespace lj {

void LocalRewardedVideoAd::Load(const AdRequest& inRequest, std::string_view inAdUnitId) {
    (void)inRequest;
    if (Network() == nullptr) return;
    if (m_state != State::Idle) {
        Log::Info("local advert network: a rewarded video is already {}; load ignored",
                  m_state == State::Loading  ? "loading"
                  : m_state == State::Loaded ? "loaded"
                                             : "showing");
        return;
    }
    // Stored only after the state check, so an ignored request leaves the current video's unit
    // alone.
    m_adUnitId = inAdUnitId;
    QueueLoad();
}

void LocalRewardedVideoAd::ShowStarted() {
    Opening.Invoke();
    Started.Invoke();
}

void LocalRewardedVideoAd::CountdownFinished() {
    LocalAdNetwork* network = Network();
    // Without a network there are no settings to read, so no reward goes out.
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
