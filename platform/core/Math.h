#pragma once

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace lj {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Quat IdentityRotation() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// Degrees applied z first, then x, then y: Euler(90, heading, 0) looks straight down.
Quat Euler(float inXDegrees, float inYDegrees, float inZDegrees);
inline Quat Euler(const Vec3& inDegrees) { return Euler(inDegrees.x, inDegrees.y, inDegrees.z); }
// The angles Euler() would take to make inRotation, each in [0, 360).
Vec3 EulerAngles(const Quat& inRotation);

// A rotation whose forward (+z) is inForward and whose up leans to inUp.
Quat LookRotation(const Vec3& inForward, const Vec3& inUp = Vec3(0.0f, 1.0f, 0.0f));

inline Vec3 Forward(const Quat& inRotation) { return inRotation * Vec3(0.0f, 0.0f, 1.0f); }
inline Vec3 Right(const Quat& inRotation) { return inRotation * Vec3(1.0f, 0.0f, 0.0f); }
inline Vec3 Up(const Quat& inRotation) { return inRotation * Vec3(0.0f, 1.0f, 0.0f); }

} // namespace lj
