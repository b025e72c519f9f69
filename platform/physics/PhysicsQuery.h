#pragma once

#include "core/Math.h"

#include <cstdint>

namespace lj {

class Collider;
class RigidBody;

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// What a query may hit. The defaults are the engine's: every layer, triggers included.
struct QueryFilter {
    uint32_t layerMask = kAllLayers; // bit n lets colliders on layer n be hit
    bool hitTriggers = true;
    const RigidBody* ignoreBody = nullptr; // every collider of this body is passed through (own capsule)

    // Solid colliders only (no triggers: boxes and coins), passing through inIgnore's own.
    static QueryFilter SolidOnly(const RigidBody* inIgnore) {
        QueryFilter filter;
        filter.hitTriggers = false;
        filter.ignoreBody = inIgnore;
        return filter;
    }
};

// The nearest hit of a ray or sphere cast.
struct RaycastHit {
    Vec3 point{0.0f};      // where the surface was met
    Vec3 normal{0.0f};     // unit surface normal there, facing the caster
    float distance = 0.0f; // how far the ray (or the sphere's centre) travelled to the hit
    Collider* collider = nullptr;
    RigidBody* body = nullptr; // the collider's body, or nullptr for a static collider
};

} // namespace lj
