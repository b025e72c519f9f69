/*
 * Supplies a sphere's shape, volume and closest point for the collider base; MakeShape stores the
 * scaled radius that the other two then use.
 */
#include "SphereCollider.h"

#include "ShapeLimits.h"
#include "core/Log.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lj {

void SphereCollider::SetRadius(float inRadius) {
    if (inRadius == m_radius) return;
    if (!std::isfinite(inRadius) || inRadius <= 0.0f) {
        Log::Warning("sphere collider on \"{}\": radius {} must be finite and above 0, keeping {}", Owner().Name(),
                     inRadius, m_radius);
        return;
    }
    m_radius = inRadius;
    DimensionsChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vec3& inScale) {
    // Radius 0.5 at scale (1, 2, 3) becomes 1.5, since a Bullet sphere cannot be stretched along
    // one axis.
    m_scaledRadius = std::max(m_radius * std::max({inScale.x, inScale.y, inScale.z}), shape_limits::kMinExtent);
    return std::make_unique<btSphereShape>(m_scaledRadius);
}

float SphereCollider::Volume() const {
    return 4.0f / 3.0f * std::numbers::pi_v<float> * m_scaledRadius * m_scaledRadius * m_scaledRadius;
}

Vec3 SphereCollider::ClosestLocalPoint(const Vec3& inPoint) const {
    const float distance = glm::length(inPoint);
    // An inside point is its own answer. Outside, distance exceeds a radius of at least
    // kMinExtent, so the division is never by zero.
    return distance <= m_scaledRadius ? inPoint : inPoint * (m_scaledRadius / distance);
}

} // namespace lj
