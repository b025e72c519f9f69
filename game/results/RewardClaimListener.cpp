#include "RewardClaimListener.h"

#include "core/Log.h"
#include "core/Scene.h"
#include "game/flow/ClampedSum.h"
#include "game/flow/PreferenceManager.h"
#include "game/screens/MainMenuHandler.h"
#include "game/screens/UIManager.h"
#include "rewards/DailyRewardCalendar.h"
#include "storage/ProgressStore.h"

namespace {
constexpr const char* kMyRewardKey = "MY_REWARD_KEY";
} // namespace

void RewardClaimListener::OnShow() {
    if (m_claims.IsActive()) return;
    m_calendar = GetScene().Service<lj::DailyRewardCalendar>();
    if (m_calendar == nullptr) {
        lj::Log::Warning("no daily-reward calendar to listen to: claims are not credited");
        return;
    }
    m_claims = m_calendar->PrizeClaimed.Subscribe([this](int32_t inDay) { OnRewardClaimed(inDay); });
}

void RewardClaimListener::OnHide() {
    m_claims.Reset();
    m_calendar = nullptr;
}

void RewardClaimListener::OnRewardClaimed(int32_t day) {
    const lj::DailyRewardCalendar* calendar =
        m_calendar != nullptr ? m_calendar : GetScene().Service<lj::DailyRewardCalendar>();
    if (calendar == nullptr) return;
    const lj::DailyReward& reward = calendar->RewardOfDay(day);
    lj::Log::Info("{}", reward.unit);
    lj::Log::Info("{}", reward.amount);
    lj::ProgressStore& store = lj::ProgressStore::Current();
    // The purse and the running sum together; the calendar books the claim in the same change.
    lj::StoreChange change(store);
    const int32_t claimedSoFar = store.GetInt(kMyRewardKey, 0);
    PreferenceManager::SetTotalCoins(ClampedSum(PreferenceManager::TotalCoins(), reward.amount));
    if (lj::SceneObject* menu = UIManager::Instance()->ScreenObject(GameScreens::MainScreen))
        if (auto* handler = menu->GetComponent<MainMenuHandler>()) handler->SetTotalCoins();
    store.SetInt(kMyRewardKey, ClampedSum(claimedSoFar, reward.amount));
    store.Flush();
}
