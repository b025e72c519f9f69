#pragma once

// Conversions between the engine's glm types and Bullet's. Internal to the physics service.

#include "core/Math.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace lj {

inline btVector3 ToBt(const Vec3& inV) { return btVector3(inV.x, inV.y, inV.z); }
inline btQuaternion ToBt(const Quat& inQ) { return btQuaternion(inQ.x, inQ.y, inQ.z, inQ.w); }
inline btTransform ToBt(const Vec3& inPosition, const Quat& inRotation) {
    return btTransform(ToBt(inRotation), ToBt(inPosition));
}
inline Vec3 ToGlm(const btVector3& inV) { return Vec3(inV.x(), inV.y(), inV.z()); }
inline Quat ToGlm(const btQuaternion& inQ) { return Quat(inQ.w(), inQ.x(), inQ.y(), inQ.z()); }

} // namespace lj
