#pragma once

#include "Collider.h"

namespace lj {

// A sphere; the object's largest scale axis scales its radius.
class SphereCollider : public ComponentOf<SphereCollider, Collider> {
public:
    SphereCollider() = default;

    // Radius in local units, > 0. Default 0.5.
    float Radius() const { return m_radius; }
    void SetRadius(float inRadius);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const Vec3& inScale) override;
    float Volume() const override;
    Vec3 ClosestLocalPoint(const Vec3& inPoint) const override;

private:
    float m_radius = 0.5f;
    float m_scaledRadius = 0.5f;
};

} // namespace lj
