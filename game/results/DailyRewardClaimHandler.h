#pragma once

#include "core/Component.h"
#include "core/Event.h"

#include <cstdint>

namespace lj {
class DailyRewardCalendar;
class DailyRewardPanel;
} // namespace lj

// The game's part of the daily-reward panel: when a day is claimed it shows the panel's reward
// pop-up with the prize's picture and "REWARDED ...!". Sits beside the panel's DailyRewardPanel and
// listens to its calendar while the panel is shown.
//
// It does not pay: RewardClaimListener credits the claim, so the purse rises once per claim.
class DailyRewardClaimHandler : public lj::ComponentOf<DailyRewardClaimHandler> {
public:
    DailyRewardClaimHandler() = default;
    // A copy listens on its own.
    DailyRewardClaimHandler(const DailyRewardClaimHandler& inOther) : ComponentOf(inOther) {}

    void OnShow() override;
    void OnHide() override;

    void OnPrizeClaimed(int32_t day);

private:
    lj::DailyRewardPanel* m_panel = nullptr;
    lj::DailyRewardCalendar* m_calendar = nullptr;
    // Held while shown; dropping it (hidden, destroyed) stops the calls.
    lj::EventSubscription m_claims;
};
