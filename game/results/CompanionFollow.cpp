/*
 * Places a companion by easing toward an offset in its target's own space, so the point swings
 * round as the target turns.
 */
#include "CompanionFollow.h"

#include "core/Scene.h"
#include "game/camera/FaceTarget.h"

#include <algorithm>

void CompanionFollow::OnPhysicsStep() {
    const float step = GetScene().Time().deltaTime;
    const lj::Vec3 offset =
        followBehind ? lj::Vec3(kSideBehind, height, -distance) : lj::Vec3(kSideAhead, height, distance);
    wantedPosition = target->TransformPoint(offset);

    lj::Transform& transform = GetTransform();
    const lj::Vec3 position = transform.Position();
    // Capped at 1 so a long step cannot overshoot: 0.02 s at damping 5 closes a tenth of the gap.
    const lj::Vec3 moved = position + std::min(1.0f, step * damping) * (wantedPosition - position);
    transform.SetPosition(moved);

    FaceTarget(transform, moved, *target, smoothRotation, rotationDamping, step);
}
