#include "JumpAim.h"

#include "ThirdPersonCharacter.h"

#include "core/Scene.h"
#include "game/feedback/WayGuide.h"
#include "game/flow/GameManager.h"
#include "game/tutorial/TutorialMission.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"

#include <algorithm>
#include <cmath>

void JumpAim::OnFirstRun() {
    m_motor = Owner().GetComponent<ThirdPersonCharacter>();
    m_guide = Owner().GetComponent<WayGuide>();
    m_body = Owner().GetComponent<lj::RigidBody>();
    m_world = GetScene().Service<lj::PhysicsWorld>();
}

void JumpAim::OnPhysicsStep() {
    if (m_motor == nullptr || m_guide == nullptr || m_body == nullptr || m_world == nullptr) return;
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
    const float speed = CarrySpeed(glm::length(toBeacon), m_guide->BeaconPoint().y - feet.y, velocity);
    const lj::Vec3 along = glm::normalize(toBeacon) * speed;
    m_body->SetVelocity({along.x, velocity.y, along.z});
    return true;
}

float JumpAim::CarrySpeed(float inAcross, float inRise, const lj::Vec3& inVelocity) const {
    // When the flight comes down to the beacon's height: the later root of
    // rise = vy t + g t^2 / 2. Above the jump's peak (the lip catch takes those), at the peak.
    const float gravity = m_world->Gravity().y * m_motor->m_GravityMultiplier;
    const float rising = inVelocity.y;
    if (!(gravity < 0.0f)) return glm::length(lj::Vec2(inVelocity.x, inVelocity.z));
    const float discriminant = rising * rising + 2.0f * gravity * inRise;
    const float seconds = discriminant > 0.0f ? (-rising - std::sqrt(discriminant)) / gravity : -rising / gravity;
    const float needed = seconds > 0.0f ? inAcross / seconds : 0.0f;
    // As far as the beacon and no further, at most what a run-up and a short thrust give: an
    // up-hop must be over the lip by the jump's peak, and a longer hop still takes the thrust.
    const float run = glm::length(lj::Vec2(inVelocity.x, inVelocity.z));
    return std::min(needed, std::max(run, carryLimit));
}
