#include "ThrustAim.h"

#include "ThirdPersonCharacter.h"

#include "core/Scene.h"
#include "game/feedback/WayGuide.h"
#include "game/flow/GameManager.h"
#include "game/tutorial/TutorialMission.h"
#include "input/TouchControls.h"
#include "physics/RigidBody.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kStickAtRest = 0.2f;
// A stick pushed about straight ahead says "on, that way", not "turn": in the air it would only
// hold the facing the camera already looks along.
constexpr float kAheadCone = 30.0f; // degrees either side of straight up on the stick
constexpr float kNear = 0.5f;       // over the beacon there is no heading to turn to

} // namespace

void ThrustAim::OnFirstRun() {
    m_motor = Owner().GetComponent<ThirdPersonCharacter>();
    m_guide = Owner().GetComponent<WayGuide>();
    m_input = GetScene().Service<lj::TouchControls>();
    m_body = Owner().GetComponent<lj::RigidBody>();
}

bool ThrustAim::SteeredAside() const {
    const float sideways = m_input->GetAxis("Horizontal");
    const float ahead = m_input->GetAxis("Vertical");
    if (std::abs(sideways) <= kStickAtRest && std::abs(ahead) <= kStickAtRest) return false;
    return ahead <= 0.0f || std::abs(glm::degrees(std::atan2(sideways, ahead))) > kAheadCone;
}

void ThrustAim::OnFrame() {
    m_aiming = false;
    if (m_motor == nullptr || m_guide == nullptr || m_input == nullptr || m_motor->m_IsGrounded ||
        !GameManager::Instance()->IsGameRunning || !m_input->GetButton("Fire1") || !m_guide->Shown() ||
        SteeredAside() || !InTutorialMission())
        return;
    lj::Vec3 toBeacon = m_guide->BeaconPoint() - GetTransform().Position();
    toBeacon.y = 0.0f;
    if (glm::dot(toBeacon, toBeacon) < kNear * kNear) return;
    const lj::Vec3 forward = GetTransform().Forward();
    const float facing = std::atan2(forward.x, forward.z);
    const float wanted = std::atan2(toBeacon.x, toBeacon.z);
    // The turn from the facing to the beacon, the short way round, in degrees.
    float turn = glm::degrees(wanted - facing);
    turn = std::remainder(turn, 360.0f);
    if (std::abs(turn) > aimCone) return;
    const float most = turnSpeed * GetScene().Time().deltaTime;
    const float step = std::clamp(turn, -most, most);
    GetTransform().SetRotation(lj::Euler(0.0f, glm::degrees(facing) + step, 0.0f));
    m_aiming = std::abs(step) > 0.0f;
    // The flight turns toward the beacon too, as fast: a run-up that left a little off the line
    // would otherwise carry him past the ledge sideways however he faced.
    if (m_body == nullptr) return;
    const lj::Vec3 velocity = m_body->Velocity();
    const lj::Vec3 across(velocity.x, 0.0f, velocity.z);
    if (glm::dot(across, across) < 1e-4f) return;
    const float heading = std::atan2(across.x, across.z);
    const float drift = std::clamp(std::remainder(glm::degrees(wanted - heading), 360.0f), -most, most);
    if (drift == 0.0f) return;
    const lj::Vec3 turned = lj::Euler(0.0f, drift, 0.0f) * across;
    m_body->SetVelocity({turned.x, velocity.y, turned.z});
}
