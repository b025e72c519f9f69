#pragma once

#include "core/Component.h"
#include "core/Math.h"

namespace lj {
struct QueryFilter;
struct RaycastHit;
class Animator;
class AudioSource;
class CapsuleCollider;
class ParticleEffect;
class PhysicsWorld;
class RigidBody;
class Trail;
} // namespace lj

// The character's motor: ground detection, running by the animation's root motion, turning,
// jumping, the stronger airborne gravity, the jetpack's flames and trail, and which of the jump and
// thrust buttons is shown. Driven once per physics step by ThirdPersonUserControl through Move.
class ThirdPersonCharacter : public lj::ComponentOf<ThirdPersonCharacter> {
public:
    float m_MovingTurnSpeed = 360.0f;
    float m_StationaryTurnSpeed = 180.0f;
    float m_JumpPower = 12.0f;
    float m_ThurstPower = 6.0f;
    float m_GravityMultiplier = 2.0f;
    float m_RunCycleLegOffset = 0.2f;
    float m_MoveSpeedMultiplier = 1.0f;
    float m_AnimSpeedMultiplier = 1.0f;
    float m_GroundCheckDistance = 0.1f;

    lj::SceneObject* JumpButton = nullptr;
    lj::SceneObject* ThurstButton = nullptr;
    lj::ParticleEffect* LeftJetPack = nullptr;
    lj::ParticleEffect* RightJetPack = nullptr;
    lj::Trail* Trail = nullptr;

    bool m_IsGrounded = false;
    float m_OrigGroundCheckDistance = 0.0f;
    float m_TurnAmount = 0.0f;
    float m_ForwardAmount = 0.0f;
    lj::Vec3 m_GroundNormal{0.0f};
    float m_CapsuleHeight = 0.0f;
    lj::Vec3 m_CapsuleCenter{0.0f};
    bool m_Crouching = false;

    static constexpr float k_Half = 0.5f;
    // Upward speed above which the character counts as rising (a jump leaves at over 10).
    static constexpr float k_RisingSpeed = 0.1f;

    void OnCreate() override;
    void OnFirstRun() override;
    void OnRootMotion() override;
    void RemapReferences(const lj::CloneMap& inMap) override;

    // Once per physics step. move: the world-space steering direction (length up to 1 is a full
    // run); crouch is never asked for; thurst is not used here (the input component pushes).
    void Move(lj::Vec3 move, bool crouch, bool jump, bool thurst);

private:
    void CheckGroundStatus();
    void ApplyExtraTurnRotation();
    void HandleGroundedMovement(bool crouch, bool jump);
    void HandleAirborneMovement();
    void ScaleCapsuleForCrouching(bool crouch);
    void UpdateAnimator(const lj::Vec3& move);
    bool HeadroomBlocked() const;
    bool RestsOnARim(const lj::QueryFilter& inFilter, lj::RaycastHit& outHit) const;

    lj::Animator* m_Animator = nullptr;
    lj::RigidBody* m_Rigidbody = nullptr;
    lj::CapsuleCollider* m_Capsule = nullptr;
    lj::AudioSource* m_AudioSource = nullptr;
    lj::PhysicsWorld* m_World = nullptr;
};
