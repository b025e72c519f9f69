/*
 * Moves the camera once per physics step during a run. The grounded flag picks the distance and
 * height, the wanted spot is worked out in the target's own space, the camera eases part of the
 * way there, and the eased spot is cleared of rock before the camera turns to the target.
 * OnFirstRun must come before SetMyDefaultPosition, which puts back the pose captured there.
 */
#include "CameraFollow.h"

#include "core/Scene.h"
#include "game/camera/FaceTarget.h"
#include "game/flow/GameManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/player/PlayerControllerHandler.h"
#include "game/player/ThirdPersonCharacter.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"

#include <algorithm>

void CameraFollow::OnFirstRun() {
    defaultRot = GetTransform().Rotation();
    defaultPos = GetTransform().Position();
    if (clearFrom != nullptr) m_clearFromBody = clearFrom->Object().GetComponent<lj::RigidBody>();
}

void CameraFollow::OnPhysicsStep() {
    if (!GameManager::Instance()->IsGameRunning) return;
    const bool grounded = ReferenceManager::Instance()->playerController->thirdPersonCharacter->m_IsGrounded;
    distance = grounded ? kGroundedDistance : kAirborneDistance;
    height = grounded ? kGroundedHeight : kAirborneHeight;
    rotationDamping = kRunRotationDamping;

    const float step = GetScene().Time().deltaTime;
    wantedPosition = target->TransformPoint(lj::Vec3(0.0f, height, followBehind ? -distance : distance));
    lj::Transform& transform = GetTransform();
    // The share covered per step is capped at 1, so a long step cannot overshoot: 0.02 s at
    // damping 5 covers a tenth of the way. Rock is checked after the easing, because the eased
    // spot is where the camera will really stand.
    const lj::Vec3 position =
        ClearOfRock(glm::mix(transform.Position(), wantedPosition, std::min(1.0f, step * damping)));
    transform.SetPosition(position);

    FaceTarget(transform, position, *target, smoothRotation, rotationDamping, step);
}

void CameraFollow::SetMyDefaultPosition() {
    GetTransform().SetRotation(defaultRot);
    GetTransform().SetPosition(defaultPos);
}

lj::Vec3 CameraFollow::ClearOfRock(const lj::Vec3& inWanted) const {
    const lj::PhysicsWorld* world = clearFrom != nullptr ? GetScene().Service<lj::PhysicsWorld>() : nullptr;
    if (world == nullptr) return inWanted;
    const lj::Vec3 head = clearFrom->Position() + lj::Vec3(0.0f, headHeight, 0.0f);
    const lj::Vec3 line = inWanted - head;
    const float length = glm::length(line);
    if (length < 1e-4f) return inWanted;
    lj::QueryFilter filter;
    filter.hitTriggers = false; // boxes and coins do not block the view
    filter.ignoreBody = m_clearFromBody;
    lj::RaycastHit hit;
    const lj::Vec3 direction = line / length;
    if (!world->SphereCast(head, lensRadius, direction, length, hit, filter)) return inWanted;
    // Stops 0.05 short of the hit but never behind the head: a hit at 3.0 gives 2.95, one at 0.02
    // gives 0.
    return head + direction * std::max(0.0f, hit.distance - 0.05f);
}
