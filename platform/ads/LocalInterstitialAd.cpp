#include "LocalInterstitialAd.h"

#include "LocalAdNetwork.h"

#include "core/Log.h"

namespace lj {

LocalInterstitialAd::~LocalInterstitialAd() {
    if (LocalAdNetwork* network = *m_network) network->Forget(*this);
}

void LocalInterstitialAd::Load(const AdRequest& inRequest) {
    (void)inRequest;
    LocalAdNetwork* network = *m_network;
    if (network == nullptr) return;
    if (m_state == State::Used) {
        Log::Warning("local advert network: an interstitial shows once; create a new one to load again");
        return;
    }
    if (m_state != State::Idle) return;
    m_state = State::Loading;
    network->QueueLoad(*this);
}

void LocalInterstitialAd::Show() {
    LocalAdNetwork* network = *m_network;
    if (network == nullptr) return;
    if (m_state != State::Loaded) {
        Log::Warning("local advert network: Show asked for an interstitial that is not loaded; ignored");
        return;
    }
    m_state = State::Showing;
    if (!network->BeginShow(*this)) m_state = State::Loaded;
}

void LocalInterstitialAd::FinishLoad(bool inFilled, const std::string& inMessage) {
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

void LocalInterstitialAd::ShowEnded() {
    m_state = State::Used;
    Closed.Invoke();
}

} // namespace lj
