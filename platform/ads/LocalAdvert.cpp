/*
 * Takes an advert through its load and show states and raises the load events the game listens to.
 * QueueLoad and Show pass the request on to the network, which later calls back into FinishLoad;
 * each does nothing once the network is gone.
 */
#include "LocalAdvert.h"

#include "InterstitialAd.h"
#include "LocalAdNetwork.h"
#include "RewardedVideoAd.h"

#include "core/Log.h"

namespace lj {

template <class Interface>
LocalAdvert<Interface>::~LocalAdvert() {
    // The network keeps plain pointers to its adverts, so this one must be taken out before its
    // memory goes.
    if (LocalAdNetwork* network = Network()) network->Forget(*this);
}

template <class Interface>
void LocalAdvert<Interface>::QueueLoad() {
    LocalAdNetwork* network = Network();
    if (network == nullptr) return;
    m_state = State::Loading;
    network->QueueLoad(*this);
}

template <class Interface>
void LocalAdvert<Interface>::Show() {
    LocalAdNetwork* network = Network();
    if (network == nullptr) return;
    if (m_state != State::Loaded) {
        Log::Warning("local advert network: Show asked for {} that is not loaded; ignored", m_kind);
        return;
    }
    m_state = State::Showing;
    // The state is already Showing here because BeginShow raises the opening step before it
    // returns. A refusal puts Loaded back, so the advert can still be shown later.
    if (!network->BeginShow(*this)) m_state = State::Loaded;
}

template <class Interface>
void LocalAdvert<Interface>::FinishLoad(bool inFilled, const std::string& inMessage) {
    // Checked when the load is answered, so an empty unit id fails after the usual delay, whatever
    // inFilled says.
    if (m_adUnitId.empty()) {
        m_state = State::Idle;
        this->FailedToLoad.Invoke("Invalid ad unit id");
        return;
    }
    // Set before the event, so a listener can call Show straight from Loaded.
    m_state = inFilled ? State::Loaded : State::Idle;
    if (inFilled)
        this->Loaded.Invoke();
    else
        this->FailedToLoad.Invoke(inMessage);
}

// The member bodies are in this source file, so each interface needs its own instantiation here
// for other files to link against.
template class LocalAdvert<InterstitialAd>;
template class LocalAdvert<RewardedVideoAd>;

} // namespace lj
