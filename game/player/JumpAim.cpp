#include "JumpAim.h"

#include "ThirdPersonCharacter.h"

#include "core/Scene.h"
#include "game/feedback/WayGuide.h"
#include "game/flow/GameManager.h"
#include "game/tutorial/TutorialMission.h"
#include "physics/RigidBody.h"

#include <cmath>

void JumpAim::OnFirstRun() {
    m_motor = Owner().GetComponent<ThirdPersonCharacter>();
    m_guide = Owner().GetComponent<WayGuide>();
    m_body = Owner().GetComponent<lj::RigidBody>();
}

void JumpAim::OnPhysicsStep() {
    if (m_motor == nullptr || m_guide == nullptr || m_body == nullptr) return;
    const bool grounded = m_motor->m_IsGrounded;
    // The step a jump leaves the ground: grounded before, rising at the jump's speed now.
    const bool jumped = m_wasGrounded && !grounded && m_body->Velocity().y > 0.5f * m_motor->m_JumpPower;
    m_wasGrounded = grounded;
    if (jumped) m_aimed = AimAtBeacon();
}

bool JumpAim::AimAtBeacon() {
    if (!GameManager::Instance()->IsGameRunning || !m_guide->Shown() || !InTutorialMission()) return false;
    const lj::Vec3 feet = GetTransform().Position();
    lj::Vec3 fromMark = feet - m_guide->TakeOffPoint();
    fromMark.y = 0.0f;
    if (glm::dot(fromMark, fromMark) > reach * reach) return false;
    lj::Vec3 toBeacon = m_guide->BeaconPoint() - feet;
    toBeacon.y = 0.0f;
    if (glm::dot(toBeacon, toBeacon) < 1e-4f) return false;
    const lj::Vec3 forward = GetTransform().Forward();
    const float facing = glm::degrees(std::atan2(forward.x, forward.z));
    const float turn = std::remainder(glm::degrees(std::atan2(toBeacon.x, toBeacon.z)) - facing, 360.0f);
    GetTransform().SetRotation(lj::Euler(0.0f, facing + turn, 0.0f));
    const lj::Vec3 velocity = m_body->Velocity();
    const lj::Vec3 across = lj::Euler(0.0f, turn, 0.0f) * lj::Vec3(velocity.x, 0.0f, velocity.z);
    m_body->SetVelocity({across.x, velocity.y, across.z});
    return true;
}
