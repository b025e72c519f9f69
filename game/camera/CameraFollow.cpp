#include "CameraFollow.h"

#include "core/Scene.h"
#include "game/camera/FaceTarget.h"
#include "game/flow/GameManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/player/PlayerControllerHandler.h"
#include "game/player/ThirdPersonCharacter.h"

#include <algorithm>

void CameraFollow::OnFirstRun() {
    defaultRot = GetTransform().Rotation();
    defaultPos = GetTransform().Position();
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
    const lj::Vec3 position = glm::mix(transform.Position(), wantedPosition, std::min(1.0f, step * damping));
    transform.SetPosition(position);

    FaceTarget(transform, position, *target, smoothRotation, rotationDamping, step);
}

void CameraFollow::SetMyDefaultPosition() {
    GetTransform().SetRotation(defaultRot);
    GetTransform().SetPosition(defaultPos);
}
