/*
 * Treats a capsule as a vertical segment with a radius around it. MakeShape stores both after
 * scaling, and Volume and ClosestLocalPoint work from these stored values, not from the authored
 * radius and height.
 */
#include "CapsuleCollider.h"

#include "ShapeLimits.h"
#include "core/Log.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lj {

void CapsuleCollider::SetRadius(float inRadius) {
    if (inRadius == m_radius) return;
    if (!std::isfinite(inRadius) || inRadius <= 0.0f) {
        Log::Warning("capsule collider on \"{}\": radius {} must be finite and above 0, keeping {}", Owner().Name(),
                     inRadius, m_radius);
        return;
    }
    m_radius = inRadius;
    DimensionsChanged();
}

void CapsuleCollider::SetHeight(float inHeight) {
    if (inHeight == m_height) return;
    if (!std::isfinite(inHeight) || inHeight <= 0.0f) {
        Log::Warning("capsule collider on \"{}\": height {} must be finite and above 0, keeping {}", Owner().Name(),
                     inHeight, m_height);
        return;
    }
    m_height = inHeight;
    DimensionsChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vec3& inScale) {
    m_scaledRadius = std::max(m_radius * std::max(inScale.x, inScale.z), shape_limits::kMinExtent);
    const float height = m_height * inScale.y;
    // Bullet's capsule height leaves out the caps: radius 0.5 and height 2 give a half segment of
    // 0.5 and a Bullet height of 1. A radius of 1 at that height gives 0, a sphere.
    m_halfSegment = std::max(0.0f, 0.5f * height - m_scaledRadius);
    return std::make_unique<btCapsuleShape>(m_scaledRadius, 2.0f * m_halfSegment);
}

float CapsuleCollider::Volume() const {
    const float r = m_scaledRadius;
    // A cylinder plus two half spheres, with pi times r squared factored out.
    return std::numbers::pi_v<float> * r * r * (2.0f * m_halfSegment + 4.0f / 3.0f * r);
}

Vec3 CapsuleCollider::ClosestLocalPoint(const Vec3& inPoint) const {
    const Vec3 onSegment(0.0f, std::clamp(inPoint.y, -m_halfSegment, m_halfSegment), 0.0f);
    const Vec3 offset = inPoint - onSegment;
    const float distance = glm::length(offset);
    // The division is reached only when the distance exceeds the radius, so it cannot be by zero.
    return distance <= m_scaledRadius ? inPoint : onSegment + offset * (m_scaledRadius / distance);
}

} // namespace lj
