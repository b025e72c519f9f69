/*
 * Keeps the authored size apart from the scaled half extents of the last made shape. MakeShape
 * derives the second from the first, and Volume and ClosestLocalPoint read the half extents, so a
 * new size reaches them once the shape is rebuilt.
 */
#include "BoxCollider.h"

#include "BulletMath.h"
#include "ShapeLimits.h"
#include "core/Log.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>
#include <cmath>

namespace lj {

void BoxCollider::SetSize(const Vec3& inSize) {
    if (inSize == m_size) return;
    const bool finite = std::isfinite(inSize.x) && std::isfinite(inSize.y) && std::isfinite(inSize.z);
    if (!finite || inSize.x <= 0.0f || inSize.y <= 0.0f || inSize.z <= 0.0f) {
        Log::Warning("box collider on \"{}\": size ({}, {}, {}) must be finite and above 0, keeping ({}, {}, {})",
                     Owner().Name(), inSize.x, inSize.y, inSize.z, m_size.x, m_size.y, m_size.z);
        return;
    }
    m_size = inSize;
    DimensionsChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vec3& inScale) {
    // Size 2 at scale 3 gives a half extent of 3; the floor keeps a zero scale from making a flat
    // box.
    m_halfExtents = glm::max(0.5f * m_size * inScale, Vec3(shape_limits::kMinExtent));
    auto shape = std::make_unique<btBoxShape>(ToBt(m_halfExtents));
    // Bullet's margin sits inside the box; a thin ledge needs a thinner one to keep its true size.
    const float smallest = std::min({m_halfExtents.x, m_halfExtents.y, m_halfExtents.z});
    // With a smallest half extent of 0.02 the margin is at most 0.01.
    shape->setMargin(std::min(shape_limits::kBoxMargin, 0.5f * smallest));
    return shape;
}

float BoxCollider::Volume() const { return 8.0f * m_halfExtents.x * m_halfExtents.y * m_halfExtents.z; }

Vec3 BoxCollider::ClosestLocalPoint(const Vec3& inPoint) const {
    return glm::clamp(inPoint, -m_halfExtents, m_halfExtents);
}

} // namespace lj
