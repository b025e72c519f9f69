#pragma once

#include "LocalAd.h"

#include <memory>
#include <string>

namespace lj {

class LocalAdNetwork;

// What the local network's two advert kinds share, over the interface the game sees (an
// InterstitialAd or a RewardedVideoAd, whose Loaded, FailedToLoad, Opening and LeftApplication
// events it raises): the network it belongs to (gone: every call does nothing), its ad unit, the
// load-and-show states, and how a finished load is told.
template <class Interface>
class LocalAdvert : public Interface, public LocalAd {
public:
    ~LocalAdvert() override;

    bool IsLoaded() const override { return m_state == State::Loaded; }
    // Shows the loaded advert; ignored with a log line naming inKind when none is loaded.
    void Show() override;
    const std::string& AdUnitId() const { return m_adUnitId; }

    void FinishLoad(bool inFilled, const std::string& inMessage) override;
    void Clicked() override { this->LeftApplication.Invoke(); }

protected:
    // Used: an interstitial shown once, which never loads again.
    enum class State { Idle, Loading, Loaded, Showing, Used };

    // inKind names the advert in log lines ("an interstitial").
    LocalAdvert(std::shared_ptr<LocalAdNetwork*> inNetwork, std::string inAdUnitId, const char* inKind)
        : m_network(std::move(inNetwork)), m_adUnitId(std::move(inAdUnitId)), m_kind(inKind) {}

    // The network, or nullptr once it is gone.
    LocalAdNetwork* Network() const { return *m_network; }
    // Asks the network for a load, from Idle.
    void QueueLoad();

    std::shared_ptr<LocalAdNetwork*> m_network; // null inside once the network is gone
    std::string m_adUnitId;
    const char* m_kind;
    State m_state = State::Idle;
};

} // namespace lj
