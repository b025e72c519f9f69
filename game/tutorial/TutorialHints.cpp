#include "TutorialHints.h"

#include "TutorialMission.h"
#include "core/Scene.h"
#include "game/flow/GameManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/player/PlayerControllerHandler.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/screens/UIManager.h"
#include "input/TouchControls.h"
#include "ui/Text.h"

#include <cmath>

namespace {

// How long the action must go on before its hint counts as learnt.
constexpr float kSteerSeconds = 0.6f;
constexpr float kThrustSeconds = 0.25f;

} // namespace

const char* TutorialHints::PhraseKey(Hint inHint) {
    switch (inHint) {
    case Hint::Steer:
        return "hint_steer";
    case Hint::FindBox:
        return "hint_find_box";
    case Hint::Jump:
        return "hint_jump";
    case Hint::Thrust:
        return "hint_thrust";
    case Hint::Done:
        break;
    }
    return "";
}

void TutorialHints::OnFirstRun() {
    // The reference manager, its player controller and that controller's character link must be
    // set up before this first run.
    m_motor = ReferenceManager::Instance()->playerController->thirdPersonCharacter;
    m_input = GetScene().Service<lj::TouchControls>();
    Show(false);
}

bool TutorialHints::Wanted() const {
    const UIManager* interface = UIManager::Instance();
    return m_hint != Hint::Done && GameManager::Instance()->IsGameRunning && interface->HUD != nullptr &&
           interface->HUD->IsActiveInScene() && InTutorialMission();
}

// Relies on the order of the Hint values, with Done last; OnFrame gets here only while Wanted is
// true, so it never steps past Done. The counter is cleared because the timed hints share it.
void TutorialHints::Advance() {
    m_hint = static_cast<Hint>(static_cast<int>(m_hint) + 1);
    m_progress = 0.0f;
}

void TutorialHints::OnFrame() {
    if (!Wanted() || m_motor == nullptr || m_input == nullptr) return Show(false);
    const float step = GetScene().Time().deltaTime;
    const bool grounded = m_motor->m_IsGrounded;
    switch (m_hint) {
    case Hint::Steer: {
        const bool steering =
            std::abs(m_input->GetAxis("Horizontal")) > 0.3f || std::abs(m_input->GetAxis("Vertical")) > 0.3f;
        if (steering) m_progress += step;
        // A player whose first act is a jump has no use for being told to run.
        if (m_progress >= kSteerSeconds || !grounded) Advance();
        break;
    }
    case Hint::FindBox:
        m_progress += step;
        if (m_progress >= boxHintSeconds) Advance();
        break;
    case Hint::Jump:
        if (!grounded) Advance();
        break;
    case Hint::Thrust:
        if (m_input->GetButton("Fire1")) m_progress += step;
        if (m_progress >= kThrustSeconds) Advance();
        break;
    case Hint::Done:
        break;
    }
    // The thrust hint waits for the air, where the thrust button is.
    Show(m_hint != Hint::Done && (m_hint != Hint::Thrust || !grounded));
}

void TutorialHints::Show(bool inShown) {
    if (Panel == nullptr) return;
    // The phrase is set only when the hint has changed. m_shownHint starts as Done, which is never
    // shown, so the first hint always gets its text.
    if (inShown && m_shownHint != m_hint && HintText != nullptr) {
        HintText->SetPhraseKey(PhraseKey(m_hint));
        m_shownHint = m_hint;
    }
    if (Panel->IsActiveSelf() != inShown) Panel->SetActive(inShown);
}

bool TutorialHints::Shown() const { return Panel != nullptr && Panel->IsActiveSelf(); }
