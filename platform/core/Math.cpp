#include "Math.h"

#include <cmath>

namespace lj {

Quat Euler(float inXDegrees, float inYDegrees, float inZDegrees) {
    const Quat qx = glm::angleAxis(glm::radians(inXDegrees), Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(glm::radians(inYDegrees), Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(glm::radians(inZDegrees), Vec3(0, 0, 1));
    return qy * qx * qz;
}

namespace {
float Wrap360(float inDegrees) {
    float d = std::fmod(inDegrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
} // namespace

Vec3 EulerAngles(const Quat& inRotation) {
    // Rotation matrix of qy*qx*qz; read x from the z column's y, then y and z around it.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(inRotation));
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: fold the roll into the heading.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return Vec3(Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z)));
}

Quat LookRotation(const Vec3& inForward, const Vec3& inUp) {
    if (glm::dot(inForward, inForward) < 1e-12f) return IdentityRotation();
    const Vec3 f = glm::normalize(inForward);
    Vec3 r = glm::cross(inUp, f);
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(Vec3(0, 0, 1), f);
    if (glm::dot(r, r) < 1e-12f) r = Vec3(1, 0, 0);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

} // namespace lj
