#pragma once

#include "Collider.h"

namespace lj {

// A box: inSize is the full size along the object's local axes, before the object's scale.
class BoxCollider : public ComponentOf<BoxCollider, Collider> {
public:
    BoxCollider() = default;

    // Full size in local units, each > 0. Default (1, 1, 1).
    const Vec3& Size() const { return m_size; }
    void SetSize(const Vec3& inSize);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const Vec3& inScale) override;
    float Volume() const override;
    Vec3 ClosestLocalPoint(const Vec3& inPoint) const override;

private:
    Vec3 m_size{1.0f};
    Vec3 m_halfExtents{0.5f}; // of the last made shape, scaled
};

} // namespace lj
