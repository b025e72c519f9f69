#pragma once

#include "Collider.h"

namespace lj {

// A capsule standing along the object's local y axis. Height is the whole length, caps included;
// the object's y scale scales the height, the larger of its x and z scales the radius.
class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
public:
    CapsuleCollider() = default;

    // Radius in local units, > 0. Default 0.5.
    float Radius() const { return m_radius; }
    void SetRadius(float inRadius);
    // Whole height in local units, > 0; below twice the radius the capsule is a sphere. Default 2.
    float Height() const { return m_height; }
    void SetHeight(float inHeight);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const Vec3& inScale) override;
    float Volume() const override;
    Vec3 ClosestLocalPoint(const Vec3& inPoint) const override;

private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    float m_scaledRadius = 0.5f;
    float m_halfSegment = 0.5f; // half the straight part, scaled
};

} // namespace lj
