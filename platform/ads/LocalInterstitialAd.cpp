/*
 * Queues the single load of a one-shot interstitial and marks it used when its show ends.
 */
#include "LocalInterstitialAd.h"

#include "core/Log.h"

namespace lj {

void LocalInterstitialAd::Load(const AdRequest& inRequest) {
    (void)inRequest;
    if (Network() == nullptr) return;
    if (m_state == State::Used) {
        Log::Warning("local advert network: an interstitial shows once; create a new one to load again");
        return;
    }
    if (m_state == State::Idle) QueueLoad();
}

void LocalInterstitialAd::ShowEnded() {
    // Set before Closed goes out, so a listener calling Load finds it used.
    m_state = State::Used;
    Closed.Invoke();
}

} // namespace lj
