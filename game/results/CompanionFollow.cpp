#include "CompanionFollow.h"

#include "core/Scene.h"

#include <algorithm>

void CompanionFollow::OnPhysicsStep() {
    const float step = GetScene().Time().deltaTime;
    const lj::Vec3 offset =
        followBehind ? lj::Vec3(kSideBehind, height, -distance) : lj::Vec3(kSideAhead, height, distance);
    wantedPosition = target->TransformPoint(offset);

    lj::Transform& transform = GetTransform();
    const lj::Vec3 position = transform.Position();
    const lj::Vec3 moved = position + std::min(1.0f, step * damping) * (wantedPosition - position);
    transform.SetPosition(moved);

    const lj::Vec3 toTarget = target->Position() - moved;
    // Right on top of the target there is no direction to face: keep the last one.
    if (glm::dot(toTarget, toTarget) < 1e-10f) return;
    const lj::Quat facing = lj::LookRotation(toTarget, target->Up());
    if (smoothRotation)
        transform.SetRotation(glm::slerp(transform.Rotation(), facing, std::min(1.0f, step * rotationDamping)));
    else
        transform.SetRotation(facing);
}
