#pragma once

#include "core/Component.h"
#include "core/Math.h"
#include "tween/Ease.h"

class PlayerCompanionHandler;
class ThirdPersonCharacter;
namespace lj {
class Animator;
class RigidBody;
} // namespace lj

// Places the character and switches it between its menu state and play: the start point for a
// new level, the last ledge for a continued run, the menu pose. Freezes it when a run ends, fails
// the run when it falls below the dead-zone height, and carries out the auto-jump and teleport
// power-ups, each use spending one stored unit.
class PlayerControllerHandler : public lj::ComponentOf<PlayerControllerHandler> {
public:
    // Below this world height a running game is lost.
    static constexpr float kDeadZoneHeight = -12.5f;

    lj::Ease PlayerJumpType = lj::Ease::Linear;
    lj::Animator* MyChildAnim = nullptr;
    ThirdPersonCharacter* thirdPersonCharacter = nullptr;
    PlayerCompanionHandler* companionHandler = nullptr;
    lj::SceneObject* TelePortPartilces = nullptr;
    lj::SceneObject* JetPack = nullptr;
    lj::SceneObject* PlayerModel = nullptr;
    lj::Vec3 defaultPos{0.0f};
    lj::Quat defaultRot = lj::IdentityRotation();

    void OnFirstRun() override;
    void OnFrame() override;
    void RemapReferences(const lj::CloneMap& inMap) override;

    // The play-next button: the character at its start point, ready to play; the next level built.
    void ResetPlayer();
    // A continued run: the character on the last ledge it landed on, ready to play.
    void SetPlayerOnLastLedge();
    // The home button: the character at its start point in its menu pose.
    void SetPlayerForMainMenu();
    // Freezes the character: physics no longer moves it and its animator stops.
    void OnGameOver();
    // The second half of a teleport, run by name 0.5 s after it began.
    void SetTeleportPosition();

private:
    void ActivatePlayerControls();
    void AutoJump();
    void OnComplete();
    void Teleport();
    void OnAutoJumpButton();
    void OnTeleportButton();
    // Steps 1 to 5 of every placement for play, at inPosition.
    void PlaceForPlay(const lj::Vec3& inPosition);
    void MoveTo(const lj::Vec3& inPosition, const lj::Quat& inRotation);

    lj::RigidBody* m_Rigidbody = nullptr;
    lj::Animator* m_Animator = nullptr;
};
