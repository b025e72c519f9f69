#pragma once

#include "core/Component.h"

#include <cstdint>

namespace lj {
class DailyRewardCalendar;
}

// Credits a daily-reward claim to the stored coin total, keeps the running sum of everything
// claimed under "MY_REWARD_KEY" and flushes the store at once, so a claim is never lost. Listens
// to the shared calendar only while its object is shown.
//
// It is the one handler that pays: the panel's own claim handler only shows the pop-up, so a claim
// with both listening credits the purse once.
class RewardClaimListener : public lj::ComponentOf<RewardClaimListener> {
public:
    RewardClaimListener() = default;
    // A copy listens on its own.
    RewardClaimListener(const RewardClaimListener& inOther) : ComponentOf(inOther) {}
    ~RewardClaimListener() override;

    void OnShow() override;
    void OnHide() override;

    void OnRewardClaimed(int32_t day);

private:
    // The calendar listened to; compared with the shared one before leaving it, as a scene
    // reload may have replaced it.
    lj::DailyRewardCalendar* m_calendar = nullptr;
    uint32_t m_listener = 0;
};
