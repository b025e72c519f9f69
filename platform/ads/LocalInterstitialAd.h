#pragma once

#include "InterstitialAd.h"
#include "LocalAd.h"

#include <memory>
#include <string>

namespace lj {

class LocalAdNetwork;

// The local network's interstitial for one ad unit: loads after the network's delay and shows
// once, as the network's full-screen advert, until the player closes it.
class LocalInterstitialAd final : public InterstitialAd, public LocalAd {
public:
    LocalInterstitialAd(std::shared_ptr<LocalAdNetwork*> inNetwork, std::string inAdUnitId)
        : m_network(std::move(inNetwork)), m_adUnitId(std::move(inAdUnitId)) {}
    ~LocalInterstitialAd() override;

    void Load(const AdRequest& inRequest) override;
    bool IsLoaded() const override { return m_state == State::Loaded; }
    void Show() override;

    const std::string& AdUnitId() const { return m_adUnitId; }
    // Shown once already: it will not load or show again.
    bool IsUsed() const { return m_state == State::Used; }

    LocalAdFormat Format() const override { return LocalAdFormat::Interstitial; }
    void FinishLoad(bool inFilled, const std::string& inMessage) override;
    void ShowStarted() override { Opening.Invoke(); }
    void CountdownFinished() override {}
    void ShowEnded() override;
    void Clicked() override { LeftApplication.Invoke(); }

private:
    enum class State { Idle, Loading, Loaded, Showing, Used };

    std::shared_ptr<LocalAdNetwork*> m_network;
    std::string m_adUnitId;
    State m_state = State::Idle;
};

} // namespace lj
