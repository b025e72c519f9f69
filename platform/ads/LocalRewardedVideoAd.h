#pragma once

#include "LocalAd.h"
#include "RewardedVideoAd.h"

#include <memory>
#include <string>

namespace lj {

class LocalAdNetwork;

// The local network's rewarded video: loads after the network's delay, shows as the network's
// full-screen advert, and rewards only a video watched until its countdown ran out.
class LocalRewardedVideoAd final : public RewardedVideoAd, public LocalAd {
public:
    explicit LocalRewardedVideoAd(std::shared_ptr<LocalAdNetwork*> inNetwork) : m_network(std::move(inNetwork)) {}
    ~LocalRewardedVideoAd() override;

    void Load(const AdRequest& inRequest, std::string_view inAdUnitId) override;
    bool IsLoaded() const override { return m_state == State::Loaded; }
    void Show() override;

    bool IsLoading() const { return m_state == State::Loading; }
    const std::string& AdUnitId() const { return m_adUnitId; }

    LocalAdFormat Format() const override { return LocalAdFormat::RewardedVideo; }
    void FinishLoad(bool inFilled, const std::string& inMessage) override;
    void ShowStarted() override;
    void CountdownFinished() override;
    void ShowEnded() override;
    void Clicked() override { LeftApplication.Invoke(); }

private:
    enum class State { Idle, Loading, Loaded, Showing };

    std::shared_ptr<LocalAdNetwork*> m_network; // null inside once the network is gone
    State m_state = State::Idle;
    std::string m_adUnitId;
};

} // namespace lj
