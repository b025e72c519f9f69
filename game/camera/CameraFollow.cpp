#include "CameraFollow.h"

#include "core/Scene.h"
#include "game/camera/FaceTarget.h"
#include "game/flow/GameManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/player/PlayerControllerHandler.h"
#include "game/player/ThirdPersonCharacter.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "render/MeshRenderer.h"

#include <algorithm>

namespace {

// The character's parts on the default layer: its marks on the minimap's own layers stay drawn.
void GatherPilotParts(lj::SceneObject& inObject, lj::MeshRenderer** ioParts, int& ioCount, int inMax) {
    if (auto* part = inObject.GetComponent<lj::MeshRenderer>();
        part != nullptr && part->Layer() == 0 && ioCount < inMax)
        ioParts[ioCount++] = part;
    for (lj::Transform* child : inObject.GetTransform().Children())
        GatherPilotParts(child->Object(), ioParts, ioCount, inMax);
}

} // namespace

void CameraFollow::OnFirstRun() {
    defaultRot = GetTransform().Rotation();
    defaultPos = GetTransform().Position();
    if (clearFrom == nullptr) return;
    m_clearFromBody = clearFrom->Object().GetComponent<lj::RigidBody>();
    GatherPilotParts(clearFrom->Object(), m_pilotParts, m_pilotPartCount, kMaxPilotParts);
}

void CameraFollow::OnPhysicsStep() {
    if (!GameManager::Instance()->IsGameRunning) return ShowPilot(true);
    const bool grounded = ReferenceManager::Instance()->playerController->thirdPersonCharacter->m_IsGrounded;
    distance = grounded ? kGroundedDistance : kAirborneDistance;
    height = grounded ? kGroundedHeight : kAirborneHeight;
    rotationDamping = kRunRotationDamping;

    const float step = GetScene().Time().deltaTime;
    wantedPosition = target->TransformPoint(lj::Vec3(0.0f, height, followBehind ? -distance : distance));
    lj::Transform& transform = GetTransform();
    const lj::Vec3 position =
        ClearOfRock(glm::mix(transform.Position(), wantedPosition, std::min(1.0f, step * damping)));
    transform.SetPosition(position);
    if (clearFrom != nullptr) {
        const lj::Vec3 head = clearFrom->Position() + lj::Vec3(0.0f, headHeight, 0.0f);
        ShowPilot(glm::distance(position, head) >= pilotHideRange);
    }

    FaceTarget(transform, position, *target, smoothRotation, rotationDamping, step);
}

void CameraFollow::ShowPilot(bool inShown) {
    if (m_pilotShown == inShown) return;
    m_pilotShown = inShown;
    for (int i = 0; i < m_pilotPartCount; ++i) m_pilotParts[i]->SetVisible(inShown);
}

void CameraFollow::SetMyDefaultPosition() {
    ShowPilot(true);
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
    return head + direction * std::max(0.0f, hit.distance - 0.05f);
}
