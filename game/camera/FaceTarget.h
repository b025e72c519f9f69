#pragma once

#include "core/Math.h"
#include "core/Transform.h"

#include <algorithm>

// Turns ioFollower, standing at inPosition, to look at inTarget (keeping the target's up): at once,
// or by inRate of the turn per second over a step of inStep seconds. Right on top of the target
// there is no direction to face, and the last one is kept.
inline void FaceTarget(lj::Transform& ioFollower, const lj::Vec3& inPosition, const lj::Transform& inTarget,
                       bool inSmooth, float inRate, float inStep) {
    const lj::Vec3 toTarget = inTarget.Position() - inPosition;
    if (glm::dot(toTarget, toTarget) < 1e-10f) return;
    const lj::Quat facing = lj::LookRotation(toTarget, inTarget.Up());
    if (inSmooth)
        ioFollower.SetRotation(glm::slerp(ioFollower.Rotation(), facing, std::min(1.0f, inStep * inRate)));
    else
        ioFollower.SetRotation(facing);
}
