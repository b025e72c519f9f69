#include "LipCatch.h"

#include "ThirdPersonCharacter.h"

#include "core/Scene.h"
#include "game/flow/GameManager.h"
#include "game/tutorial/TutorialMission.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRimProbes = 8;
constexpr float kProbeAbove = 0.15f; // a top this far above the feet is still under their centre
constexpr float kProbeBelow = 0.2f;  // ...and this far below them (the rim, too)
constexpr float kMinUpward = 0.7f;   // a surface steeper than this is a side
constexpr float kMaxLift = 3.0f;     // units per second, back up to a lip the feet sank below
constexpr int kMaxStalledSteps = 12; // steps lifted toward a lip without rising before letting go

} // namespace

void LipCatch::OnFirstRun() {
    m_motor = Owner().GetComponent<ThirdPersonCharacter>();
    m_body = Owner().GetComponent<lj::RigidBody>();
    m_world = GetScene().Service<lj::PhysicsWorld>();
}

const lj::Collider* LipCatch::GroundUnderFeet() const {
    lj::RaycastHit hit;
    const lj::Vec3 from = GetTransform().Position() + lj::Vec3(0.0f, kProbeAbove, 0.0f);
    if (!m_world->Raycast(from, lj::Vec3(0.0f, -1.0f, 0.0f), kProbeAbove + kProbeBelow, hit,
                          lj::QueryFilter::SolidOnly(m_body)))
        return nullptr;
    return hit.collider;
}

void LipCatch::OnPhysicsStep() {
    m_caught = false;
    if (m_motor == nullptr || m_body == nullptr || m_world == nullptr || m_body->IsKinematic()) return;
    if (const lj::Collider* ground = GroundUnderFeet(); ground != nullptr) {
        m_centreOnGround = true;
        m_lastGround = ground;
        m_stalledSteps = 0;
        return;
    }
    // In the air, or resting on a rim with nothing under the centre (the motor counts that as
    // ground, and the body slowly slides off it).
    lj::Vec3 velocity = m_body->Velocity();
    if (m_centreOnGround) {
        // The first step off the ground tells a jump from a walk off the edge.
        m_centreOnGround = false;
        m_flightJumped = velocity.y > 0.5f * m_motor->m_JumpPower;
    }
    if (!GameManager::Instance()->IsGameRunning || velocity.y > maxRiseSpeed) return;

    const lj::Vec3 feet = GetTransform().Position();
    const lj::QueryFilter filter = lj::QueryFilter::SolidOnly(m_body);
    lj::Vec3 toward(0.0f);
    float top = -1e9f;
    // On the first missions a jump climbs onto a lip above the feet; a fall past a ledge's side
    // is never pulled up it.
    const float above = m_flightJumped && InTutorialMission() ? reachAbove : kProbeAbove;
    for (int i = 0; i < kRimProbes; ++i) {
        const float angle = 2.0f * glm::pi<float>() * static_cast<float>(i) / kRimProbes;
        const lj::Vec3 side(std::sin(angle), 0.0f, std::cos(angle));
        lj::RaycastHit hit;
        const lj::Vec3 from = feet + side * rimRadius + lj::Vec3(0.0f, above, 0.0f);
        if (!m_world->Raycast(from, lj::Vec3(0.0f, -1.0f, 0.0f), above + kProbeBelow, hit, filter)) continue;
        if (hit.normal.y < kMinUpward) continue;
        if (!m_flightJumped && hit.collider == m_lastGround) continue;
        toward += side;
        top = std::max(top, hit.point.y);
    }
    if (glm::dot(toward, toward) < 1e-4f) return; // nothing under the rim, or ground on both sides
    // Lifted toward a lip and not rising: the head is against rock above. Let go, or the body
    // would hang there for ever.
    if (feet.y < top - kProbeBelow && feet.y <= m_lastFeetY + 1e-3f) {
        if (++m_stalledSteps > kMaxStalledSteps) return;
    } else {
        m_stalledSteps = 0;
    }
    m_lastFeetY = feet.y;
    toward = glm::normalize(toward);

    lj::Vec3 across(velocity.x, 0.0f, velocity.z);
    const float along = glm::dot(across, toward);
    if (along < -letGoSpeed) return;
    const lj::Vec3 sideways = across - toward * along;
    const lj::Vec3 caught = sideways + toward * std::max(along, catchSpeed);
    // The lip holds the feet up while they are drawn in, as the ledge will once under their centre.
    const float step = GetScene().Time().deltaTime;
    if (feet.y < top && step > 0.0f)
        velocity.y = std::max(velocity.y, std::min(kMaxLift, (top - feet.y) / step));
    else if (feet.y < top + 0.03f)
        velocity.y = std::max(velocity.y, 0.0f);
    m_body->SetVelocity({caught.x, velocity.y, caught.z});
    m_caught = true;
}
