#pragma once

#include "PhysicsQuery.h"
#include "core/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class btCollisionWorld;
class btSphereShape;

namespace lj {

class Collider;

// The physics world's questions about the shapes in it: ray and sphere casts through Bullet's
// broadphase, and the colliders that meet a sphere. Read-only: nothing in the world changes.
// Bad input hits nothing, with one log line per kind of query. Main thread only; the world and
// the collider list must outlive it.
class WorldQueries {
public:
    // inColliders: every registered collider, in creation order. inBeforeQuery runs before a cast
    // walks Bullet's tree (the world settles moved still shapes there).
    WorldQueries(btCollisionWorld& ioWorld, const std::vector<Collider*>& inColliders,
                 std::function<void()> inBeforeQuery);
    ~WorldQueries();
    WorldQueries(const WorldQueries&) = delete;
    WorldQueries& operator=(const WorldQueries&) = delete;

    // See PhysicsWorld::Raycast, SphereCast and OverlapSphere.
    bool Raycast(const Vec3& inOrigin, const Vec3& inDirection, float inMaxDistance, RaycastHit& outHit,
                 const QueryFilter& inFilter) const;
    bool SphereCast(const Vec3& inOrigin, float inRadius, const Vec3& inDirection, float inMaxDistance,
                    RaycastHit& outHit, const QueryFilter& inFilter) const;
    size_t OverlapSphere(const Vec3& inCentre, float inRadius, std::vector<Collider*>& outColliders,
                         const QueryFilter& inFilter) const;

private:
    enum WarnKind : uint32_t { kWarnRay = 1, kWarnSweep = 2, kWarnOverlap = 4 };
    // Checks a cast's input, unit direction and distance out; logs the first bad call of each kind.
    bool CheckCast(WarnKind inKind, const Vec3& inOrigin, const Vec3& inDirection, float inMaxDistance,
                   Vec3& outDirection, float& outDistance) const;
    void WarnOnce(WarnKind inKind, const char* inMessage) const;

    btCollisionWorld& m_world;
    const std::vector<Collider*>& m_colliders;
    std::function<void()> m_beforeQuery;
    std::unique_ptr<btSphereShape> m_castSphere; // resized for each sphere cast
    mutable uint32_t m_warned = 0;
};

} // namespace lj
