/*
 * Replaces the body's vertical speed with m_JumpPower on the frame "Jump" goes down, keeping x and
 * z so that running speed carries into the jump.
 */
#include "PlayerController.h"

#include "animation/Animator.h"
#include "core/Scene.h"
#include "input/TouchControls.h"
#include "physics/RigidBody.h"

void PlayerController::OnFirstRun() {
    m_Rigidbody = GetComponent<lj::RigidBody>();
    m_Animator = GetComponent<lj::Animator>();
    m_Input = GetScene().Service<lj::TouchControls>();
}

void PlayerController::OnFrame() {
    if (!m_Input->GetButtonDown("Jump")) return;
    const lj::Vec3 velocity = m_Rigidbody->Velocity();
    m_Rigidbody->SetVelocity(lj::Vec3(velocity.x, m_JumpPower, velocity.z));
    m_Animator->SetApplyRootMotion(false);
}
