/*
 * Subscribes in OnFirstRun to the start and completion events and to the two power-up buttons,
 * then watches the character's height each frame. Placements for play share PlaceForPlay, which
 * restores physics, animation and controls around the move. The button handlers first check that
 * the level has a ledge of the needed kind, start the move, then spend a unit. Both moves finish
 * later, one through a tween's completion, the other through a scheduled call.
 */
#include "PlayerControllerHandler.h"

#include "ThirdPersonCharacter.h"

#include "animation/Animator.h"
#include "animation/Trail.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Scene.h"
#include "game/audio/AudioHandler.h"
#include "game/flow/GameManager.h"
#include "game/flow/PreferenceManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/level/Ledge.h"
#include "game/level/LevelGenerator.h"
#include "game/screens/UIManager.h"
#include "physics/RigidBody.h"
#include "tween/TweenService.h"
#include "ui/Button.h"

void PlayerControllerHandler::OnFirstRun() {
    // The start pose that ResetPlayer and SetPlayerForMainMenu return to, so the character must
    // still stand at its start point when this runs.
    defaultPos = GetTransform().Position();
    defaultRot = GetTransform().Rotation();

    m_Rigidbody = GetComponent<lj::RigidBody>();
    m_Animator = GetComponent<lj::Animator>();
    // The menu pose uses the child's animator and play uses the character's own. After the start
    // event both are enabled for 1.3 s, until ActivatePlayerControls turns the child's off.
    m_Animator->SetEnabled(false);
    MyChildAnim->SetEnabled(true);

    GameManager& game = *GameManager::Instance();
    game.OnGameStarted.AddListener(*this, [this] {
        m_Animator->SetEnabled(true);
        Schedule("ActivatePlayerControls", 1.3f, [this] { ActivatePlayerControls(); });
    });
    game.OnLevelCompletion.AddListener(*this, [this] { OnGameOver(); });
    UIManager& ui = *UIManager::Instance();
    ui.AutoJumpButton->onClick.AddListener([this] { OnAutoJumpButton(); });
    ui.TeleportButton->onClick.AddListener([this] { OnTeleportButton(); });
}

void PlayerControllerHandler::RemapReferences(const lj::CloneMap& inMap) {
    inMap.Remap(MyChildAnim);
    inMap.Remap(thirdPersonCharacter);
    inMap.Remap(companionHandler);
    inMap.Remap(TelePortPartilces);
    inMap.Remap(JetPack);
    inMap.Remap(PlayerModel);
}

void PlayerControllerHandler::ActivatePlayerControls() { MyChildAnim->SetEnabled(false); }

void PlayerControllerHandler::OnFrame() {
    GameManager& game = *GameManager::Instance();
    // A height of exactly -12.5 is still in play, -12.6 is lost. The running flag, cleared at the
    // end, keeps the loss from being reported again on the next frame.
    if (GetTransform().Position().y >= kDeadZoneHeight || !game.IsGameRunning) return;
    AudioHandler::Instance()->PlaySfx(8);
    OnGameOver();
    UIManager::Instance()->ControlCanvas->SetActive(false);
    // These listeners still read IsGameRunning as true, whereas CollisionCheck clears it before it
    // fires OnLevelCompletion.
    game.OnGameOver.Invoke();
    game.IsGameRunning = false;
}

void PlayerControllerHandler::OnGameOver() {
    m_Rigidbody->SetKinematic(true);
    m_Animator->SetEnabled(false);
}

void PlayerControllerHandler::MoveTo(const lj::Vec3& inPosition, const lj::Quat& inRotation) {
    // Placed at rest: whatever the character was doing before does not carry over.
    m_Rigidbody->Teleport(inPosition, inRotation, lj::RigidBody::TeleportVelocity::Clear);
}

// Undoes the freeze of OnGameOver before moving the character. A continued run also gets the start
// rotation, because only a position is stored for the last ledge.
void PlayerControllerHandler::PlaceForPlay(const lj::Vec3& inPosition) {
    m_Animator->SetEnabled(true);
    m_Rigidbody->SetKinematic(false);
    m_Animator->Play("Grounded");
    MoveTo(inPosition, defaultRot);
    UIManager::Instance()->DestroyAllScreens();
    ActivatePlayerControls();
    UIManager::Instance()->ControlCanvas->SetActive(true);
}

void PlayerControllerHandler::ResetPlayer() {
    PlaceForPlay(defaultPos);
    ReferenceManager::Instance()->levelGenerator->init_spawn();
}

// Leaves the level as it stands: unlike ResetPlayer, it does not call init_spawn.
void PlayerControllerHandler::SetPlayerOnLastLedge() { PlaceForPlay(GameManager::Instance()->LastLedgePlayerUsed); }

void PlayerControllerHandler::SetPlayerForMainMenu() {
    m_Animator->SetEnabled(false);
    MyChildAnim->SetEnabled(true);
    // ThirdPersonCharacter::CheckGroundStatus switches the trail's object back on when it next
    // finds the character in the air.
    thirdPersonCharacter->Trail->Owner().SetActive(false);
    m_Rigidbody->SetKinematic(false);
    m_Animator->Play("Grounded");
    MoveTo(defaultPos, defaultRot);
}

// --- power-ups ---

void PlayerControllerHandler::OnAutoJumpButton() {
    // A level always has a box ledge to fly to, unless a build lost every box attempt: then the use
    // is refused and nothing is spent.
    if (ReferenceManager::Instance()->levelGenerator->BoxLedges.empty()) {
        lj::Log::Info("auto-jump refused: this level has no box ledge to fly to; nothing was spent");
        return;
    }
    AutoJump();
    PreferenceManager::SetAutoJump(PreferenceManager::AutoJump() - 1);
    GameManager::Instance()->OnPowerUpGained.Invoke();
    // Reads the stock after spending: a use that takes it from 1 to 0 also disables the button.
    if (PreferenceManager::AutoJump() == 0) UIManager::Instance()->AutoJumpButton->SetInteractable(false);
}

// Needs at least one box ledge, which OnAutoJumpButton checks before calling. Both buttons stay
// hidden until OnComplete shows them again.
void PlayerControllerHandler::AutoJump() {
    UIManager& ui = *UIManager::Instance();
    ui.JumpButton->SetActive(false);
    ui.ThurstButton->SetActive(false);
    const std::vector<Ledge*>& ledges = ReferenceManager::Instance()->levelGenerator->BoxLedges;
    const int i = lj::Random::Range(0, static_cast<int>(ledges.size()));
    // The target is fixed when the flight starts. The flight lasts 1 second whatever the distance,
    // so a ledge 20 units away is reached at an average of 20 units per second.
    const lj::Vec3 target = ledges[static_cast<size_t>(i)]->PlayerPosition->Position();
    GetScene()
        .Service<lj::TweenService>()
        ->MoveObject(Owner(), target, 1.0f)
        .SetEase(PlayerJumpType)
        .OnComplete([this] { OnComplete(); });
}

void PlayerControllerHandler::OnComplete() {
    UIManager& ui = *UIManager::Instance();
    ui.JumpButton->SetActive(true);
    ui.ThurstButton->SetActive(true);
    // The flight was drawn by the tween while gravity kept pulling the body: land at rest.
    m_Rigidbody->SetVelocity(lj::Vec3(0.0f));
}

void PlayerControllerHandler::OnTeleportButton() {
    // A level built while a coin was consumed has no coin ledge: the use is refused and nothing is
    // spent.
    if (ReferenceManager::Instance()->levelGenerator->CoinsLedges.empty()) {
        lj::Log::Info("teleport refused: this level has no coin ledge to appear on; nothing was spent");
        return;
    }
    Teleport();
    // The unit is spent half a second before the character moves, and SetTeleportPosition gives
    // nothing back if it finds no ledge by then.
    PreferenceManager::SetTeleport(PreferenceManager::Teleport() - 1);
    GameManager::Instance()->OnPowerUpGained.Invoke();
    if (PreferenceManager::Teleport() == 0) UIManager::Instance()->TeleportButton->SetInteractable(false);
}

// Hides the model and jet pack behind the particles; the body is not frozen during the wait.
void PlayerControllerHandler::Teleport() {
    TelePortPartilces->SetActive(true);
    PlayerModel->SetActive(false);
    JetPack->SetActive(false);
    Schedule("SetTeleportPosition", 0.5f, [this] { SetTeleportPosition(); });
}

void PlayerControllerHandler::SetTeleportPosition() {
    // The list is read after the wait, not when the button was pressed, so the ledge chosen
    // belongs to the level as it is now.
    const std::vector<Ledge*>& ledges = ReferenceManager::Instance()->levelGenerator->CoinsLedges;
    if (ledges.empty()) {
        // The level was rebuilt without coin ledges during the half second: stay where we are.
        lj::Log::Info("teleport: the level has no coin ledge any more; the character stays where it is");
    } else {
        const int i = lj::Random::Range(0, static_cast<int>(ledges.size()));
        // Keeps the way the character is facing, unlike PlaceForPlay, which turns it to
        // defaultRot.
        MoveTo(ledges[static_cast<size_t>(i)]->PlayerPosition->Position(), GetTransform().Rotation());
    }
    // Runs on both paths, so the character becomes visible again even when there was no ledge to
    // move to.
    TelePortPartilces->SetActive(false);
    PlayerModel->SetActive(true);
    JetPack->SetActive(true);
}
