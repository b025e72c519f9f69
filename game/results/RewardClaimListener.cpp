/*
 * Turns the calendar's PrizeClaimed event into coins: it looks up the day's reward, raises the
 * purse, refreshes the main menu's total and adds the amount to a running sum. Both stored figures
 * are written within one StoreChange.
 */
#include "RewardClaimListener.h"

#include "core/Log.h"
#include "game/flow/ClampedSum.h"
#include "game/flow/PreferenceManager.h"
#include "game/screens/MainMenuHandler.h"
#include "game/screens/UIManager.h"
#include "rewards/DailyRewardCalendar.h"
#include "storage/ProgressStore.h"

namespace {
constexpr const char* kMyRewardKey = "MY_REWARD_KEY";
} // namespace

RewardClaimListener::~RewardClaimListener() { OnHide(); }

void RewardClaimListener::OnShow() {
    if (m_listener != 0) return;
    if (!lj::DailyRewardCalendar::HasShared()) {
        lj::Log::Warning("no daily-reward calendar to listen to: claims are not credited");
        return;
    }
    m_calendar = &lj::DailyRewardCalendar::Shared();
    m_listener = m_calendar->PrizeClaimed.AddListener([this](int32_t inDay) { OnRewardClaimed(inDay); });
}

void RewardClaimListener::OnHide() {
    if (m_listener == 0) return;
    if (lj::DailyRewardCalendar::HasShared() && &lj::DailyRewardCalendar::Shared() == m_calendar)
        m_calendar->PrizeClaimed.RemoveListener(m_listener);
    m_listener = 0;
    m_calendar = nullptr;
}

void RewardClaimListener::OnRewardClaimed(int32_t day) {
    // A direct call works too: without a calendar of its own the method falls back on the shared
    // one, and with neither it credits nothing.
    if (m_calendar == nullptr && !lj::DailyRewardCalendar::HasShared()) return;
    const lj::DailyRewardCalendar& calendar = m_calendar != nullptr ? *m_calendar : lj::DailyRewardCalendar::Shared();
    const lj::DailyReward& reward = calendar.RewardOfDay(day);
    // The unit is only logged; the amount is added to the coins whatever the unit says.
    lj::Log::Info("{}", reward.unit);
    lj::Log::Info("{}", reward.amount);
    lj::ProgressStore& store = lj::ProgressStore::Current();
    // The purse and the running sum together; the calendar books the claim in the same change.
    lj::StoreChange change(store);
    const int32_t claimedSoFar = store.GetInt(kMyRewardKey, 0);
    PreferenceManager::SetTotalCoins(ClampedSum(PreferenceManager::TotalCoins(), reward.amount));
    // The menu may be absent or carry no handler. The purse is already set by then, so only the
    // refresh is skipped.
    if (lj::SceneObject* menu = UIManager::Instance()->ScreenObject(GameScreens::MainScreen))
        if (auto* handler = menu->GetComponent<MainMenuHandler>()) handler->SetTotalCoins();
    store.SetInt(kMyRewardKey, ClampedSum(claimedSoFar, reward.amount));
    store.Flush();
}
