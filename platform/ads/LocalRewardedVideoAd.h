#pragma once

#include "LocalAdvert.h"
#include "RewardedVideoAd.h"

#include <memory>
#include <string>

namespace lj {

// The local network's rewarded video: loads after the network's delay, shows as the network's
// full-screen advert, and rewards only a video watched until its countdown ran out.
class LocalRewardedVideoAd final : public LocalAdvert<RewardedVideoAd> {
public:
    explicit LocalRewardedVideoAd(std::shared_ptr<LocalAdNetwork*> inNetwork)
        : LocalAdvert(std::move(inNetwork), std::string(), "a rewarded video") {}

    void Load(const AdRequest& inRequest, std::string_view inAdUnitId) override;
    bool IsLoading() const { return m_state == State::Loading; }

    LocalAdFormat Format() const override { return LocalAdFormat::RewardedVideo; }
    void ShowStarted() override;
    void CountdownFinished() override;
    void ShowEnded() override;
};

} // namespace lj
