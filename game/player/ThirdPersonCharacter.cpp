#include "ThirdPersonCharacter.h"

#include "animation/Animator.h"
#include "animation/ParticleEffect.h"
#include "animation/Trail.h"
#include "audio/AudioSource.h"
#include "core/Scene.h"
#include "game/audio/AudioHandler.h"
#include "physics/CapsuleCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"

#include <algorithm>
#include <cmath>

namespace {

const lj::Vec3 kUp(0.0f, 1.0f, 0.0f);

lj::Vec3 ProjectOnPlane(const lj::Vec3& inVector, const lj::Vec3& inNormal) {
    const float lengthSquared = glm::dot(inNormal, inNormal);
    if (lengthSquared < 1e-12f) return inVector;
    return inVector - inNormal * (glm::dot(inVector, inNormal) / lengthSquared);
}

bool IsZero(const lj::Vec3& inVector) { return inVector.x == 0.0f && inVector.y == 0.0f && inVector.z == 0.0f; }

} // namespace

void ThirdPersonCharacter::OnCreate() {
    LeftJetPack->Stop();
    RightJetPack->Stop();
}

void ThirdPersonCharacter::OnFirstRun() {
    m_Animator = GetComponent<lj::Animator>();
    m_Rigidbody = GetComponent<lj::RigidBody>();
    m_Capsule = GetComponent<lj::CapsuleCollider>();
    m_AudioSource = GetComponent<lj::AudioSource>();
    m_World = GetScene().Service<lj::PhysicsWorld>();
    m_CapsuleHeight = m_Capsule->Height();
    m_CapsuleCenter = m_Capsule->Centre();
    m_Rigidbody->SetFreezeRotation(true);
    m_OrigGroundCheckDistance = m_GroundCheckDistance;
}

void ThirdPersonCharacter::RemapReferences(const lj::CloneMap& inMap) {
    inMap.Remap(JumpButton);
    inMap.Remap(ThurstButton);
    inMap.Remap(LeftJetPack);
    inMap.Remap(RightJetPack);
    inMap.Remap(Trail);
}

void ThirdPersonCharacter::Move(lj::Vec3 move, bool crouch, bool jump, bool thurst) {
    (void)thurst;
    if (!IsZero(move) && m_IsGrounded) AudioHandler::Instance()->PlaySfx(4);

    if (glm::length(move) > 1.0f) move = glm::normalize(move);
    move = glm::inverse(GetTransform().Rotation()) * move;
    CheckGroundStatus();
    move = ProjectOnPlane(move, m_GroundNormal);
    m_TurnAmount = std::atan2(move.x, move.z);
    m_ForwardAmount = move.z;

    ApplyExtraTurnRotation();

    if (m_IsGrounded)
        HandleGroundedMovement(crouch, jump);
    else
        HandleAirborneMovement();

    ScaleCapsuleForCrouching(crouch);
    UpdateAnimator(move);
}

void ThirdPersonCharacter::CheckGroundStatus() {
    lj::QueryFilter filter;
    // The probe starts inside the character's own capsule; only what lies beneath counts.
    filter.ignoreBody = m_Rigidbody;
    lj::RaycastHit hit;
    const lj::Vec3 origin = GetTransform().Position() + kUp * 0.1f;
    if (m_World->Raycast(origin, -kUp, m_GroundCheckDistance, hit, filter) || RestsOnARim(filter, hit)) {
        m_GroundNormal = hit.normal;
        m_IsGrounded = true;
        m_Animator->SetApplyRootMotion(true);
        JumpButton->SetActive(true);
        ThurstButton->SetActive(false);
        LeftJetPack->Stop();
        RightJetPack->Stop();
        Trail->GetTransform().SetLocalScale(lj::Vec3(1.0f, 0.0f, 1.0f));
    } else {
        if (LeftJetPack->IsStopped() || RightJetPack->IsStopped()) {
            LeftJetPack->Play();
            RightJetPack->Play();
        }
        Trail->GetTransform().SetLocalScale(lj::Vec3(1.0f));
        Trail->Owner().SetActive(true);
        JumpButton->SetActive(false);
        ThurstButton->SetActive(true);
        m_IsGrounded = false;
        m_GroundNormal = kUp;
        m_Animator->SetApplyRootMotion(false);
    }
}

bool ThirdPersonCharacter::RestsOnARim(const lj::QueryFilter& inFilter, lj::RaycastHit& outHit) const {
    // The ray down the middle misses when the capsule rests on a ledge's rim, or on two ledges
    // across a crack narrower than itself; without this the character would sit there with no
    // jump and nothing to push against. Only a body at rest asks: a falling one past an edge must
    // not catch on it.
    if (std::abs(m_Rigidbody->Velocity().y) > k_RisingSpeed) return false;
    lj::QueryFilter solid = inFilter;
    solid.hitTriggers = false;
    const float radius = m_Capsule->Radius() * 0.9f;
    const lj::Vec3 centre = GetTransform().Position() + kUp * (radius + 0.1f);
    return m_World->SphereCast(centre, radius, -kUp, m_OrigGroundCheckDistance, outHit, solid);
}

void ThirdPersonCharacter::ApplyExtraTurnRotation() {
    const float turnSpeed =
        m_StationaryTurnSpeed + (m_MovingTurnSpeed - m_StationaryTurnSpeed) * std::clamp(m_ForwardAmount, 0.0f, 1.0f);
    const float degrees = m_TurnAmount * turnSpeed * GetScene().Time().deltaTime;
    lj::Transform& transform = GetTransform();
    transform.SetLocalRotation(glm::normalize(transform.LocalRotation() * glm::angleAxis(glm::radians(degrees), kUp)));
}

void ThirdPersonCharacter::HandleGroundedMovement(bool crouch, bool jump) {
    if (!jump || crouch || !m_Animator->IsInState("Grounded")) return;
    AudioHandler::Instance()->PlaySfx(5);
    const lj::Vec3 velocity = m_Rigidbody->Velocity();
    m_Rigidbody->SetVelocity(lj::Vec3(velocity.x, m_JumpPower, velocity.z));
    m_IsGrounded = false;
    m_Animator->SetApplyRootMotion(false);
    m_GroundCheckDistance = 0.1f;
}

void ThirdPersonCharacter::HandleAirborneMovement() {
    // An acceleration, so the pull in the air is m_GravityMultiplier times the scene's whatever the
    // character weighs.
    const lj::Vec3 gravity = m_World->Gravity();
    m_Rigidbody->AddAcceleration(gravity * m_GravityMultiplier - gravity);
    // Only a rising character gets the short probe. A body resting on a ledge reads a vertical
    // speed of about 0, at times a hair above it as the contact pushes it out: with the short
    // probe it would never find the ground it stands on and the jump would be gone for good.
    m_GroundCheckDistance = m_Rigidbody->Velocity().y > k_RisingSpeed ? 0.01f : m_OrigGroundCheckDistance;
}

bool ThirdPersonCharacter::HeadroomBlocked() const {
    const lj::QueryFilter filter = lj::QueryFilter::SolidOnly(m_Rigidbody);
    const float radius = m_Capsule->Radius() * k_Half;
    const lj::Vec3 origin = GetTransform().Position() + kUp * radius;
    lj::RaycastHit hit;
    return m_World->SphereCast(origin, radius, kUp, m_CapsuleHeight - radius, hit, filter);
}

void ThirdPersonCharacter::ScaleCapsuleForCrouching(bool crouch) {
    // Crouching is never asked for, so the capsule keeps its standing size; the cast only tells the
    // animator whether something hangs overhead. (A second cast in the same step would give the
    // same answer, so one is enough.)
    if (crouch) return;
    if (HeadroomBlocked()) {
        m_Crouching = true;
        return;
    }
    if (m_Capsule->Height() != m_CapsuleHeight) m_Capsule->SetHeight(m_CapsuleHeight);
    if (m_Capsule->Centre() != m_CapsuleCenter) m_Capsule->SetCentre(m_CapsuleCenter);
    m_Crouching = false;
}

void ThirdPersonCharacter::UpdateAnimator(const lj::Vec3& move) {
    const float deltaTime = GetScene().Time().deltaTime;
    m_Animator->SetFloat("Forward", m_ForwardAmount, 0.1f, deltaTime);
    m_Animator->SetFloat("Turn", m_TurnAmount, 0.1f, deltaTime);
    m_Animator->SetBool("Crouch", m_Crouching);
    m_Animator->SetBool("OnGround", m_IsGrounded);
    if (!m_IsGrounded) m_Animator->SetFloat("Jump", m_Rigidbody->Velocity().y);

    const float cycle = m_Animator->NormalizedTime() + m_RunCycleLegOffset;
    const float runCycle = cycle - std::floor(cycle);
    const float jumpLeg = (runCycle < k_Half ? 1.0f : -1.0f) * m_ForwardAmount;
    if (m_IsGrounded) m_Animator->SetFloat("JumpLeg", jumpLeg);

    m_Animator->SetSpeed(m_IsGrounded && glm::length(move) > 0.0f ? m_AnimSpeedMultiplier : 1.0f);
}

void ThirdPersonCharacter::OnRootMotion() {
    const float deltaTime = GetScene().Time().deltaTime;
    if (!m_IsGrounded || !(deltaTime > 0.0f)) return;
    lj::Vec3 velocity = m_Animator->DeltaPosition() * m_MoveSpeedMultiplier / deltaTime;
    velocity.y = m_Rigidbody->Velocity().y;
    m_Rigidbody->SetVelocity(velocity);
}
