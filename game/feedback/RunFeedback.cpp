#include "RunFeedback.h"

#include "core/Scene.h"
#include "game/flow/GameManager.h"
#include "game/flow/PreferenceManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/screens/UIManager.h"
#include "localization/Localization.h"
#include "ui/Button.h"
#include "ui/Text.h"

#include <cmath>

namespace {

// One power-up's change, said in a line: "HEART BOUGHT (3)", "TELEPORT USED (0 LEFT)".
std::string PowerUpLine(std::string_view inNameKey, int32_t inBefore, int32_t inNow) {
    const std::string name = RunFeedback::Phrase(inNameKey);
    // Only the direction of the change picks the wording, and the number shown is the new total,
    // not the difference: from 1 to 3 hearts reads as bought (3).
    if (inNow > inBefore) return name + " " + RunFeedback::Phrase("notice_bought") + " (" + std::to_string(inNow) + ")";
    return name + " " + RunFeedback::Phrase("notice_used") + " (" + std::to_string(inNow) + " " +
           RunFeedback::Phrase("notice_left") + ")";
}

} // namespace

std::string RunFeedback::Phrase(std::string_view inKey) {
    const ReferenceManager* references = ReferenceManager::Instance();
    // With no localization to ask, the key itself is shown, so a notice is never empty for that
    // reason.
    if (references == nullptr || references->localization == nullptr) return std::string(inKey);
    return references->localization->Translate(inKey);
}

void RunFeedback::OnFirstRun() {
    UIManager* interface = UIManager::Instance();
    m_hearts = PreferenceManager::Hearts();
    m_autoJumps = PreferenceManager::AutoJump();
    m_teleports = PreferenceManager::Teleport();
    GameManager::Instance()->OnPowerUpGained.AddListener([this] { OnPowerUpsChanged(); });
    // The last box ends the mission: a "1 to go" still up from the box before would be wrong.
    GameManager::Instance()->OnLevelCompletion.AddListener([this] { HideNotice(); });
    if (interface->AutoJumpButton != nullptr)
        interface->AutoJumpButton->onRefused.AddListener([this] { Say(Phrase("notice_no_auto_jump")); });
    if (interface->TeleportButton != nullptr)
        interface->TeleportButton->onRefused.AddListener([this] { Say(Phrase("notice_no_teleport")); });
    HideNotice();
}

void RunFeedback::OnPowerUpsChanged() {
    const int32_t hearts = PreferenceManager::Hearts();
    const int32_t autoJumps = PreferenceManager::AutoJump();
    const int32_t teleports = PreferenceManager::Teleport();
    // If several counts changed at once, each line overwrites the one before and only the last
    // stays visible, in the order heart, auto jump, teleport.
    if (hearts != m_hearts) Say(PowerUpLine("notice_heart", m_hearts, hearts));
    if (autoJumps != m_autoJumps) Say(PowerUpLine("notice_auto_jump", m_autoJumps, autoJumps));
    if (teleports != m_teleports) Say(PowerUpLine("notice_teleport", m_teleports, teleports));
    m_hearts = hearts;
    m_autoJumps = autoJumps;
    m_teleports = teleports;
}

void RunFeedback::Say(std::string_view inText) {
    m_lastNotice.assign(inText.data(), inText.size());
    if (NoticeText != nullptr) NoticeText->SetText(inText);
    if (Notice != nullptr) Notice->SetActive(true);
    m_noticeLeft = noticeSeconds;
}

void RunFeedback::HideNotice() {
    m_noticeLeft = 0.0f;
    if (Notice != nullptr) Notice->SetActive(false);
}

bool RunFeedback::NoticeShown() const { return Notice != nullptr && Notice->IsActiveSelf(); }

void RunFeedback::OnFrame() {
    const float step = GetScene().Time().deltaTime;
    // The HUD is copied into the canvas when the screen manager first runs, maybe after this.
    const lj::SceneObject* hud = UIManager::Instance()->HUD;
    if (m_boxesChip == nullptr && hud != nullptr && hud->IsActiveInScene()) {
        m_boxesChip = hud->FindChild("Boxes");
        m_coinsChip = hud->FindChild("Coins");
    }
    const GameManager& game = *GameManager::Instance();
    // A count that went up is a pickup; one that went down is a new level or a reset.
    if (game.CurrentBoxesCount > m_boxes) {
        m_boxesPulse = pulseSeconds;
        const int32_t left = game.TotalBoxesCount - game.CurrentBoxesCount;
        if (left > 0) Say(Phrase("notice_box") + " " + std::to_string(left) + " " + Phrase("notice_boxes_left"));
    }
    if (game.CurrentCoins > m_coins) m_coinsPulse = pulseSeconds;
    m_boxes = game.CurrentBoxesCount;
    m_coins = game.CurrentCoins;

    m_boxesPulse = std::max(0.0f, m_boxesPulse - step);
    m_coinsPulse = std::max(0.0f, m_coinsPulse - step);
    Pulse(m_boxesChip, m_boxesPulse);
    Pulse(m_coinsChip, m_coinsPulse);

    if (m_noticeLeft > 0.0f) {
        m_noticeLeft -= step;
        if (m_noticeLeft <= 0.0f) HideNotice();
    }
}

void RunFeedback::Pulse(lj::SceneObject* ioChip, float inLeft) {
    if (ioChip == nullptr) return;
    // Swells at once and settles back: a bump the eye catches in the corner.
    const float t = pulseSeconds > 0.0f ? inLeft / pulseSeconds : 0.0f;
    // t falls from 1 to 0. The sine is 0 at both ends, so the chip starts and finishes at its
    // normal size; halfway, at t = 0.5, the scale is 1 + 0.3 * 1 * 0.5 = 1.15. The extra factor t
    // puts the peak in the early part of the pulse and makes the return gentler.
    const float scale = 1.0f + 0.3f * std::sin(t * 3.14159265f) * t;
    ioChip->GetTransform().SetLocalScale(lj::Vec3(scale, scale, 1.0f));
}
