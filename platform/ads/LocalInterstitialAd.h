#pragma once

#include "InterstitialAd.h"
#include "LocalAdvert.h"

#include <memory>
#include <string>

namespace lj {

// The local network's interstitial for one ad unit: loads after the network's delay and shows
// once, as the network's full-screen advert, until the player closes it.
class LocalInterstitialAd final : public LocalAdvert<InterstitialAd> {
public:
    LocalInterstitialAd(std::shared_ptr<LocalAdNetwork*> inNetwork, std::string inAdUnitId)
        : LocalAdvert(std::move(inNetwork), std::move(inAdUnitId), "an interstitial") {}

    void Load(const AdRequest& inRequest) override;
    // Shown once already: it will not load or show again.
    bool IsUsed() const { return m_state == State::Used; }

    LocalAdFormat Format() const override { return LocalAdFormat::Interstitial; }
    void ShowStarted() override { Opening.Invoke(); }
    void CountdownFinished() override {}
    void ShowEnded() override;
};

} // namespace lj
