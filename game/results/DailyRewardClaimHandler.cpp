/*
 * Shows a pop-up for each prize claimed while the daily-reward panel is visible. OnShow finds the
 * panel and the calendar and subscribes to claims, OnHide ends the subscription, and
 * OnPrizeClaimed fills the pop-up in between.
 */
#include "DailyRewardClaimHandler.h"

#include "core/Log.h"
#include "core/Scene.h"
#include "game/screens/MainMenuHandler.h"
#include "game/screens/UIManager.h"
#include "rewards/DailyRewardCalendar.h"
#include "rewards/DailyRewardPanel.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include <fmt/format.h>

void DailyRewardClaimHandler::OnShow() {
    // A repeated show without a hide keeps the subscription it has.
    if (m_claims.IsActive()) return;
    // Looked up here rather than at the first run: showing comes first.
    m_panel = GetComponent<lj::DailyRewardPanel>();
    if (m_panel == nullptr) {
        lj::Log::Warning("the daily-reward claim handler on \"{}\" has no panel beside it", Owner().Name());
        return;
    }
    // The panel shows the scene's calendar.
    m_calendar = GetScene().Service<lj::DailyRewardCalendar>();
    if (m_calendar == nullptr) {
        lj::Log::Warning("the daily-reward panel has no calendar: claims show nothing");
        return;
    }
    m_claims = m_calendar->PrizeClaimed.Subscribe([this](int32_t inDay) { OnPrizeClaimed(inDay); });
}

void DailyRewardClaimHandler::OnHide() {
    // Dropped first, so no claim can arrive once the calendar pointer is cleared.
    m_claims.Reset();
    m_calendar = nullptr;
}

void DailyRewardClaimHandler::OnPrizeClaimed(int32_t day) {
    if (m_panel == nullptr || m_calendar == nullptr) return;
    // Picture, text and pop-up are each optional; a missing one does not stop those before it.
    if (lj::SceneObject* popup = m_panel->RewardPopup()) popup->SetActive(true);
    const lj::DailyReward& reward = m_calendar->RewardOfDay(day);
    if (lj::Image* picture = m_panel->RewardPopupImage()) picture->SetSprite(reward.picture);
    lj::Text* text = m_panel->RewardPopupText();
    if (text == nullptr) return;
    // An amount of 50 with the unit COINS reads "REWARDED 50 COINS!"; below 1 the unit stands
    // alone as the prize's name, and the menu's coins are not redrawn.
    if (reward.amount >= 1) {
        text->SetText(fmt::format("REWARDED {0} {1}!", reward.amount, reward.unit));
        if (lj::SceneObject* menu = UIManager::Instance()->ScreenObject(GameScreens::MainScreen))
            if (auto* handler = menu->GetComponent<MainMenuHandler>()) handler->SetTotalCoins();
    } else {
        text->SetText(fmt::format("REWARDED {0}!", reward.unit));
    }
}
