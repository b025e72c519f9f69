#include "LandingMarker.h"

#include "ThirdPersonCharacter.h"

#include "core/Scene.h"
#include "game/flow/GameManager.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kStep = 1.0f / 30.0f; // seconds of flight per cast along the path
constexpr float kFeetRadius = 0.2f;   // a little under the capsule's, so a lip just grazed still counts
constexpr float kMinUpward = 0.5f;    // a surface steeper than this is a side, not a place to land
constexpr float kDropReach = 60.0f;   // the drop line gives up below this

} // namespace

void LandingMarker::OnFirstRun() {
    m_motor = Owner().GetComponent<ThirdPersonCharacter>();
    m_body = Owner().GetComponent<lj::RigidBody>();
    m_world = GetScene().Service<lj::PhysicsWorld>();
}

bool LandingMarker::PredictLanding(const lj::Vec3& inFeet, const lj::Vec3& inVelocity, const lj::Vec3& inGravity,
                                   lj::Vec3& outPoint) const {
    if (m_world == nullptr) return false;
    const lj::QueryFilter filter = lj::QueryFilter::SolidOnly(m_body);
    // The sphere's bottom is at the feet.
    const lj::Vec3 lift(0.0f, kFeetRadius, 0.0f);
    lj::Vec3 from = inFeet + lift;
    lj::Vec3 velocity = inVelocity;
    for (float t = 0.0f; t < predictSeconds; t += kStep) {
        const lj::Vec3 to = from + velocity * kStep + inGravity * (0.5f * kStep * kStep);
        velocity += inGravity * kStep;
        const lj::Vec3 segment = to - from;
        const float length = glm::length(segment);
        lj::RaycastHit hit;
        if (length > 1e-5f && m_world->SphereCast(from, kFeetRadius, segment / length, length, hit, filter)) {
            if (hit.normal.y < kMinUpward) return false; // into a ledge's side: it does not land there
            outPoint = hit.point;
            return true;
        }
        from = to;
    }
    return false;
}

float LandingMarker::EdgeReach() const {
    if (m_body == nullptr) return lookAhead;
    lj::Vec3 velocity = m_body->Velocity();
    velocity.y = 0.0f;
    return std::max(lookAhead, glm::length(velocity) * warnSeconds);
}

bool LandingMarker::EdgeAhead(float inReach, lj::Vec3& outLip) const {
    lj::Vec3 forward = GetTransform().Forward();
    forward.y = 0.0f;
    if (glm::dot(forward, forward) < 1e-6f) return false;
    forward = glm::normalize(forward);
    const lj::QueryFilter filter = lj::QueryFilter::SolidOnly(m_body);
    const lj::Vec3 feet = GetTransform().Position();
    lj::RaycastHit hit;
    const lj::Vec3 probe = feet + forward * inReach + lj::Vec3(0.0f, 0.5f, 0.0f);
    // A step down of more than a stride is a drop.
    if (m_world->Raycast(probe, lj::Vec3(0.0f, -1.0f, 0.0f), 1.5f, hit, filter)) return false;
    // The lip: the last ground on the way there.
    for (float ahead = inReach; ahead > 0.0f; ahead -= 0.1f) {
        const lj::Vec3 at = feet + forward * ahead + lj::Vec3(0.0f, 0.5f, 0.0f);
        if (m_world->Raycast(at, lj::Vec3(0.0f, -1.0f, 0.0f), 1.5f, hit, filter)) {
            outLip = hit.point;
            return true;
        }
    }
    outLip = feet;
    return true;
}

void LandingMarker::OnAfterFrame() {
    const bool running = GameManager::Instance()->IsGameRunning && m_motor != nullptr && m_world != nullptr;
    const bool airborne = running && !m_motor->m_IsGrounded && !m_body->IsKinematic();
    const lj::Vec3 feet = GetTransform().Position();

    lj::Vec3 lip(0.0f);
    const bool moving = running && m_motor->m_IsGrounded && m_motor->m_ForwardAmount > 0.1f;
    const bool edge = moving && EdgeAhead(EdgeReach(), lip);
    Place(EdgeRing, edge, lip + lj::Vec3(0.0f, 0.03f, 0.0f));
    PulseButton(m_motor != nullptr ? m_motor->JumpButton : nullptr, edge, m_jumpPulse);

    const lj::Vec3 gravity = running ? m_world->Gravity() * m_motor->m_GravityMultiplier : lj::Vec3(0.0f);
    lj::Vec3 landing(0.0f);
    bool lands = airborne && PredictLanding(feet, m_body->Velocity(), gravity, landing);
    // Running at an edge, the same ring shows where a jump now would come down (thrust lengthens
    // it): on the next ledge means jump, none means the jump would fall short or meet rock.
    m_previewsJump = false;
    if (edge) {
        lj::Vec3 jump = m_body->Velocity();
        jump.y = m_motor->m_JumpPower;
        lands = m_previewsJump = PredictLanding(feet, jump, gravity, landing);
    }
    Place(LandingRing, lands, landing + lj::Vec3(0.0f, 0.03f, 0.0f));
    PulseButton(m_motor != nullptr ? m_motor->ThurstButton : nullptr, airborne && !lands, m_thrustPulse);

    lj::RaycastHit below;
    const lj::QueryFilter filter = lj::QueryFilter::SolidOnly(m_body);
    const bool drops = airborne && m_world->Raycast(feet, lj::Vec3(0.0f, -1.0f, 0.0f), kDropReach, below, filter);
    Place(DropLine, drops && below.distance > 0.3f, feet);
    if (drops && DropLine != nullptr) {
        const lj::Vec3 scale = DropLine->GetTransform().LocalScale();
        DropLine->GetTransform().SetLocalScale({scale.x, below.distance, scale.z});
    }
}

void LandingMarker::PulseButton(lj::SceneObject* ioButton, bool inOn, Pulse& ioPulse) {
    if (ioButton == nullptr || (!inOn && !ioPulse.on)) return;
    ioPulse.on = inOn;
    ioPulse.clock = inOn ? ioPulse.clock + GetScene().Time().deltaTime : 0.0f;
    // Three beats a second, the first at once: the warning must show in the frame it starts.
    const float beat = 0.5f + 0.5f * std::cos(ioPulse.clock * 3.0f * 2.0f * glm::pi<float>());
    const float scale = inOn ? 1.0f + jumpPulse * beat : 1.0f;
    ioButton->GetTransform().SetLocalScale(lj::Vec3(scale, scale, 1.0f));
}

bool LandingMarker::JumpPulses() const { return m_jumpPulse.on; }

bool LandingMarker::PreviewsJump() const { return m_previewsJump; }

// A cue that was not assigned is skipped. The position is set before activation, so a cue does not
// appear at its old place first.
void LandingMarker::Place(lj::SceneObject* ioObject, bool inShown, const lj::Vec3& inAt) {
    if (ioObject == nullptr) return;
    if (inShown) ioObject->GetTransform().SetPosition(inAt);
    if (ioObject->IsActiveSelf() != inShown) ioObject->SetActive(inShown);
}

bool LandingMarker::ShowsLanding() const { return LandingRing != nullptr && LandingRing->IsActiveSelf(); }

// Includes the 0.03 lift above the surface and keeps the last shown position once the ring is
// hidden, so check ShowsLanding first.
lj::Vec3 LandingMarker::LandingPoint() const {
    return LandingRing != nullptr ? LandingRing->GetTransform().Position() : lj::Vec3(0.0f);
}

bool LandingMarker::ShowsEdge() const { return EdgeRing != nullptr && EdgeRing->IsActiveSelf(); }
