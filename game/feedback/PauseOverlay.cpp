/*
 * Turns the away state into one sign per frame: paused while the player is away, ready while grace
 * is left in a run, otherwise none. The grace is set every frame, so it is already in place when
 * the player returns.
 */
#include "PauseOverlay.h"

#include "app/AwayState.h"
#include "core/Scene.h"
#include "game/flow/GameManager.h"
#include "ui/Text.h"

void PauseOverlay::OnAfterFrame() {
    lj::AwayState* away = GetScene().Service<lj::AwayState>();
    if (away == nullptr || Overlay == nullptr) return;
    const bool inRun = GameManager::Instance()->IsGameRunning;
    away->SetGraceOnReturn(inRun ? graceSeconds : 0.0f);
    const Sign sign = !inRun && !away->IsAway()  ? Sign::None
                      : away->IsAway()           ? Sign::Paused
                      : away->GraceLeft() > 0.0f ? Sign::Ready
                                                 : Sign::None;
    // The overlay and title are touched only when the sign changes.
    if (sign == m_sign) return;
    m_sign = sign;
    Overlay->SetActive(sign != Sign::None);
    if (Title != nullptr && sign != Sign::None) Title->SetPhraseKey(sign == Sign::Paused ? "paused" : "get_ready");
}

bool PauseOverlay::Shown() const { return Overlay != nullptr && Overlay->IsActiveSelf(); }
