#pragma once

#include "core/Math.h"

#include <array>

namespace lj {

class Collider;
class RigidBody;

// One point where two solid colliders touch, in world space.
struct ContactPoint {
    Vec3 point{0.0f};        // halfway between the two surfaces
    Vec3 normal{0.0f};       // unit, from the other collider towards this one (up when standing on a ledge)
    float separation = 0.0f; // negative while the shapes overlap
};

// A solid contact as one of its two colliders sees it, handed to OnContactBegin / OnContactStay.
// Valid only during the call: copy what you need. The pointers stay valid until the end of the frame.
struct Contact {
    static constexpr int kMaxPoints = 4;

    Collider* own = nullptr;        // this side's collider (a child's, when the hook runs on the body's object)
    Collider* other = nullptr;      // the collider touched; its object's tag via other->Owner().CompareTag(...)
    RigidBody* otherBody = nullptr; // the body the other collider belongs to, or nullptr when it is static
    Vec3 normal{0.0f};              // unit mean of the points' normals, from the other towards this side
    int pointCount = 0;
    std::array<ContactPoint, kMaxPoints> points{};
};

} // namespace lj
