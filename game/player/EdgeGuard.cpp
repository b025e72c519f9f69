#include "EdgeGuard.h"

#include "ThirdPersonCharacter.h"

#include "core/Scene.h"
#include "game/flow/GameManager.h"
#include "game/tutorial/TutorialMission.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"

namespace {

constexpr float kMinSpeed = 0.05f;  // units per second across: standing still
constexpr float kProbeAbove = 0.3f; // the ground ahead is looked for from this far above the feet
constexpr float kProbeBelow = 0.3f; // ...to this far below them

} // namespace

void EdgeGuard::OnFirstRun() {
    m_motor = Owner().GetComponent<ThirdPersonCharacter>();
    m_body = Owner().GetComponent<lj::RigidBody>();
    m_world = GetScene().Service<lj::PhysicsWorld>();
}

bool EdgeGuard::Wanted() const { return GameManager::Instance()->IsGameRunning && InTutorialMission(); }

void EdgeGuard::OnPhysicsStep() {
    const bool heldBefore = m_holding;
    m_holding = false;
    if (m_motor == nullptr || m_body == nullptr || m_world == nullptr || m_body->IsKinematic() || !Wanted()) {
        m_pushed = 0.0f;
        m_steppedOff = false;
        return;
    }
    // In the air the count stands: resting on a rim, the ground probe misses now and then.
    if (!m_motor->m_IsGrounded) return;
    const lj::Vec3 velocity = m_body->Velocity();
    // A jump leaving the lip keeps its run-up.
    if (velocity.y > 0.5f * m_motor->m_JumpPower) return;
    const lj::Vec3 across(velocity.x, 0.0f, velocity.z);
    const float speed = glm::length(across);
    const float step = GetScene().Time().deltaTime;
    if (speed < kMinSpeed) {
        // Held still by the last step, or let go of the stick: only letting go starts the count
        // again. Still pushing, the step stood still at the lip counts as held.
        if (m_motor->m_ForwardAmount < 0.1f) {
            m_pushed = 0.0f;
        } else if (heldBefore) {
            m_pushed += step;
            m_holding = true;
        }
        return;
    }
    const lj::QueryFilter filter = lj::QueryFilter::SolidOnly(m_body);
    const lj::Vec3 ahead = GetTransform().Position() + across / speed * (margin + speed * step);
    lj::RaycastHit hit;
    const lj::Vec3 down(0.0f, -1.0f, 0.0f);
    if (m_world->Raycast(ahead + lj::Vec3(0.0f, kProbeAbove, 0.0f), down, kProbeAbove + kProbeBelow, hit, filter) ||
        m_world->Raycast(ahead, down, stepDepth, hit, filter)) {
        // Ground goes on, or a ledge below takes the step down.
        m_pushed = 0.0f;
        m_steppedOff = false;
        return;
    }
    if (m_steppedOff) return;
    m_pushed += step;
    if (m_pushed >= holdSeconds) {
        m_steppedOff = true;
        return;
    }
    m_body->SetVelocity({0.0f, velocity.y, 0.0f});
    m_holding = true;
}
