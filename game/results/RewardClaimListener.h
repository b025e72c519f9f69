#pragma once

#include "core/Component.h"
#include "core/Event.h"

#include <cstdint>

namespace lj {
class DailyRewardCalendar;
}

// Credits a daily-reward claim to the stored coin total, keeps the running sum of everything
// claimed under "MY_REWARD_KEY" and flushes the store at once, so a claim is never lost. Listens
// to the scene's calendar only while its object is shown.
//
// It is the one handler that pays: the panel's own claim handler only shows the pop-up, so a claim
// with both listening credits the purse once.
class RewardClaimListener : public lj::ComponentOf<RewardClaimListener> {
public:
    RewardClaimListener() = default;
    // A copy listens on its own.
    RewardClaimListener(const RewardClaimListener& inOther) : ComponentOf(inOther) {}

    void OnShow() override;
    void OnHide() override;

    void OnRewardClaimed(int32_t day);

private:
    // The calendar listened to while shown.
    lj::DailyRewardCalendar* m_calendar = nullptr;
    lj::EventSubscription m_claims;
};
