#include "CameraFollow.h"

#include "core/Scene.h"
#include "game/camera/FaceTarget.h"
#include "game/camera/HangingRock.h"
#include "game/flow/GameManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/player/PlayerControllerHandler.h"
#include "game/player/ThirdPersonCharacter.h"
#include "physics/Collider.h"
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
    const lj::Vec3 aim = ClearAim(wantedPosition);
    const lj::Vec3 glided = glm::mix(transform.Position(), aim, std::min(1.0f, step * damping));
    // Cut off from the head on its way (running in under a ledge puts its slab across the line),
    // the lens hurries on to the first point toward the clear aim that the head sees, rather than
    // into the character's back.
    lj::Vec3 position = glided;
    for (int i = 1; i <= kHurrySteps && !SeenFromHead(position); ++i)
        position = glm::mix(glided, aim, static_cast<float>(i) / kHurrySteps);
    position = ClearOfRock(position);
    transform.SetPosition(position);
    if (clearFrom != nullptr) {
        const lj::Vec3 head = clearFrom->Position() + lj::Vec3(0.0f, headHeight, 0.0f);
        ShowPilot(glm::distance(position, head) >= pilotHideRange);
        HideRockInSight(head, position);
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

bool CameraFollow::BlockedFromHead(const lj::Vec3& inPoint, lj::RaycastHit& outHit) const {
    const lj::PhysicsWorld* world = clearFrom != nullptr ? GetScene().Service<lj::PhysicsWorld>() : nullptr;
    if (world == nullptr) return false;
    const lj::Vec3 head = clearFrom->Position() + lj::Vec3(0.0f, headHeight, 0.0f);
    const lj::Vec3 line = inPoint - head;
    const float length = glm::length(line);
    if (length < 1e-4f) return false;
    // Boxes and coins do not block the view.
    const lj::QueryFilter filter = lj::QueryFilter::SolidOnly(m_clearFromBody);
    return world->SphereCast(head, lensRadius, line / length, length, outHit, filter);
}

bool CameraFollow::SeenFromHead(const lj::Vec3& inPoint) const {
    lj::RaycastHit hit;
    return !BlockedFromHead(inPoint, hit);
}

lj::Vec3 CameraFollow::ClearAim(const lj::Vec3& inWanted) const {
    if (clearFrom == nullptr) return inWanted;
    const lj::Vec3 head = clearFrom->Position() + lj::Vec3(0.0f, headHeight, 0.0f);
    if (SeenFromHead(inWanted)) return inWanted;
    // Lowered first: under a ledge over the character's own, a lens at head height behind him
    // still shows the way ahead, where one pulled in to his head shows his back. Down to a little
    // below his head: a jump from under the ledge brings his head up to its slab, and every line
    // back from the head at its height or above then meets the rock.
    const float drop = inWanted.y - (head.y + kLowestAimAboveHead);
    for (int i = 1; drop > 0.0f && i <= kAimTries; ++i) {
        const lj::Vec3 lowered = inWanted - lj::Vec3(0.0f, drop * static_cast<float>(i) / kAimTries, 0.0f);
        if (SeenFromHead(lowered)) return lowered;
    }
    for (int i = 1; i < kAimTries; ++i) {
        const lj::Vec3 nearer = glm::mix(inWanted, head, 0.1f * static_cast<float>(i));
        if (SeenFromHead(nearer)) return nearer;
    }
    return inWanted;
}

// The hanging rock is drawn, not solid, so it is found from the slab above the point: the cone
// narrows from hangingRockWidth of the slab at its underside to a tip hangingRockDepth below.
HangingRock* CameraFollow::HangingRockAt(const lj::PhysicsWorld& inWorld, const lj::Vec3& inPoint,
                                         const lj::QueryFilter& inFilter) const {
    lj::RaycastHit hit;
    if (!inWorld.Raycast(inPoint, lj::Vec3(0.0f, 1.0f, 0.0f), hangingRockDepth + lensRadius, hit, inFilter))
        return nullptr;
    const lj::Transform& slab = hit.collider->GetTransform();
    const lj::Vec3 centre = slab.Position();
    const lj::Vec3 size = slab.LossyScale();
    const float below = std::max(0.0f, centre.y - 0.5f * size.y - inPoint.y);
    const float radius =
        0.5f * hangingRockWidth * std::min(size.x, size.z) * std::max(0.0f, 1.0f - below / hangingRockDepth);
    if (glm::length(lj::Vec2(inPoint.x - centre.x, inPoint.z - centre.z)) >= radius + lensRadius) return nullptr;
    return slab.Object().GetComponentInChildren<HangingRock>();
}

void CameraFollow::HideRockInSight(const lj::Vec3& inHead, const lj::Vec3& inLens) const {
    const lj::PhysicsWorld* world = GetScene().Service<lj::PhysicsWorld>();
    if (world == nullptr) return;
    const lj::QueryFilter filter = lj::QueryFilter::SolidOnly(m_clearFromBody);
    for (int i = 1; i <= kSightSamples; ++i) {
        const lj::Vec3 at = glm::mix(inHead, inLens, static_cast<float>(i) / kSightSamples);
        if (HangingRock* rock = HangingRockAt(*world, at, filter)) rock->HideForAMoment();
    }
}

lj::Vec3 CameraFollow::ClearOfRock(const lj::Vec3& inWanted) const {
    lj::RaycastHit hit;
    if (!BlockedFromHead(inWanted, hit)) return inWanted;
    const lj::Vec3 head = clearFrom->Position() + lj::Vec3(0.0f, headHeight, 0.0f);
    return head + glm::normalize(inWanted - head) * std::max(0.0f, hit.distance - 0.05f);
}
