/*
 * Answers ray casts, sphere casts and sphere overlaps against the colliders of a Bullet world.
 * Both casts take one path: CheckCast turns the input into a unit direction and a capped distance,
 * m_beforeQuery runs, Bullet feeds candidate hits to a FilteredClosest callback, and Fill turns
 * the closest accepted one into a RaycastHit. OverlapSphere leaves Bullet's tree alone and
 * measures the listed colliders itself, using the same Passes filter. The methods are const but
 * share the resized cast sphere and the warned bits, so two calls must not overlap.
 */
#include "WorldQueries.h"

#include "BulletMath.h"
#include "Collider.h"
#include "CollisionOwner.h"
#include "ExactRay.h"
#include "core/Log.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace lj {

namespace {

// Queries reach this far at most: "no limit" (infinity) must not put infinities into Bullet.
constexpr float kMaxQueryDistance = 100000.0f;

bool IsFinite(const Vec3& inV) { return std::isfinite(inV.x) && std::isfinite(inV.y) && std::isfinite(inV.z); }

bool Passes(const Collider& inCollider, const QueryFilter& inFilter) {
    if (!inCollider.IsInWorld() || !inCollider.IsRunning()) return false;
    // The layer number picks one bit: layer 3 tests mask bit 8. It must stay within 0..31 for the
    // shift to be defined.
    if ((inFilter.layerMask & (1u << static_cast<unsigned>(inCollider.Layer()))) == 0) return false;
    if (!inFilter.hitTriggers && inCollider.IsTrigger()) return false;
    // The null test comes first because a collider without a body would otherwise match a filter
    // that ignores nobody, and be dropped.
    return inFilter.ignoreBody == nullptr || inCollider.AttachedBody() != inFilter.ignoreBody;
}

// A parked object (a hidden static collider) has group 0 and is passed by before its shape is read,
// like the objects of the body the filter ignores.
bool SkipsObject(const btBroadphaseProxy& inProxy, const QueryFilter& inFilter) {
    if (inProxy.m_collisionFilterGroup == 0) return true;
    return inFilter.ignoreBody != nullptr &&
           CollisionOwner::BodyOf(*static_cast<const btCollisionObject*>(inProxy.m_clientObject)) ==
               inFilter.ignoreBody;
}

// Bullet's ray and sweep results name the hit object differently; this pair of overloads lets one
// template serve both.
const btCollisionObject& HitObject(const btCollisionWorld::LocalRayResult& inResult) {
    return *inResult.m_collisionObject;
}
const btCollisionObject& HitObject(const btCollisionWorld::LocalConvexResult& inResult) {
    return *inResult.m_hitCollisionObject;
}

// Bullet's closest-hit callback for a ray or a sweep, keeping only colliders the filter lets
// through and remembering which collider (a compound's child) the closest hit was.
template <class ClosestCallback, class LocalResult>
struct FilteredClosest : public ClosestCallback {
    FilteredClosest(const btVector3& inFrom, const btVector3& inTo, const QueryFilter& inFilter)
        : ClosestCallback(inFrom, inTo), filter(inFilter) {}

    // Replaces Bullet's own group and mask test. Layers and triggers are judged later, per
    // collider, because one Bullet object can hold several colliders.
    bool needsCollision(btBroadphaseProxy* inProxy) const override { return !SkipsObject(*inProxy, filter); }

    btScalar addSingleResult(LocalResult& inResult, bool inNormalInWorld) override {
        // For a compound shape Bullet passes the child's index in m_triangleIndex; -1 stands for
        // no shape info.
        const int child = inResult.m_localShapeInfo != nullptr ? inResult.m_localShapeInfo->m_triangleIndex : -1;
        Collider* candidate = CollisionOwner::ColliderOf(HitObject(inResult), child);
        // Handing back the unchanged fraction keeps the search as long as it was, so a rejected
        // collider at 0.2 does not hide an accepted one at 0.6.
        if (candidate == nullptr || !Passes(*candidate, filter)) return this->m_closestHitFraction;
        // Bullet reports only hits within the current closest fraction, so the last accepted
        // collider is the closest and may simply replace the one before.
        collider = candidate;
        return ClosestCallback::addSingleResult(inResult, inNormalInWorld);
    }

    // The hit, inDistance being the length of the whole cast; false when there is none.
    bool Fill(float inDistance, RaycastHit& outHit) const {
        if (!this->hasHit() || collider == nullptr) return false;
        outHit.point = ToGlm(this->m_hitPointWorld);
        outHit.normal = glm::normalize(ToGlm(this->m_hitNormalWorld));
        // A fraction of 0.25 on a 40 unit cast gives 10. For a sweep this is how far the sphere's
        // centre travelled, not the distance to the contact point.
        outHit.distance = this->m_closestHitFraction * inDistance;
        outHit.collider = collider;
        outHit.body = collider->AttachedBody();
        return true;
    }

    // Held by reference, so the filter must live as long as the callback; both last for a single
    // query here.
    const QueryFilter& filter;
    Collider* collider = nullptr;
};

using RayCallback = FilteredClosest<btCollisionWorld::ClosestRayResultCallback, btCollisionWorld::LocalRayResult>;
using SweepCallback =
    FilteredClosest<btCollisionWorld::ClosestConvexResultCallback, btCollisionWorld::LocalConvexResult>;

} // namespace

// The 0.5 radius is only a starting value: SphereCast sets the real one before each sweep.
WorldQueries::WorldQueries(btCollisionWorld& ioWorld, const std::vector<Collider*>& inColliders,
                           std::function<void()> inBeforeQuery)
    : m_world(ioWorld), m_colliders(inColliders), m_beforeQuery(std::move(inBeforeQuery)),
      m_castSphere(std::make_unique<btSphereShape>(0.5f)) {}

// Defined here because the header only forward-declares btSphereShape, and destroying the
// unique_ptr needs the full type.
WorldQueries::~WorldQueries() = default;

// Each kind owns one bit: after a bad ray and a bad overlap m_warned is 1 | 4 = 5, and a bad sweep
// can still log.
void WorldQueries::WarnOnce(WarnKind inKind, const char* inMessage) const {
    if ((m_warned & inKind) != 0) return;
    m_warned |= inKind;
    Log::Warning("{} (reported once)", inMessage);
}

bool WorldQueries::CheckCast(WarnKind inKind, const Vec3& inOrigin, const Vec3& inDirection, float inMaxDistance,
                             Vec3& outDirection, float& outDistance) const {
    const float length = glm::length(inDirection);
    // A NaN or infinite component makes the length non-finite, so the direction needs no test of
    // its own. NaN is tested apart for the distance because NaN < 0 is false. An infinite distance
    // is accepted and capped below.
    if (!IsFinite(inOrigin) || !std::isfinite(length) || length < 1e-6f || std::isnan(inMaxDistance) ||
        inMaxDistance < 0.0f) {
        WarnOnce(inKind, inKind == kWarnRay ? "physics: Raycast needs a finite origin, a non-zero direction and a "
                                              "distance of 0 or more; it hits nothing"
                                            : "physics: SphereCast needs a finite origin, a non-zero direction, a "
                                              "finite radius and a distance of 0 or more; it hits nothing");
        return false;
    }
    outDirection = inDirection / length;
    outDistance = std::min(inMaxDistance, kMaxQueryDistance);
    // A distance of 0 is valid input, so it fails without a warning: there is no segment to cast.
    return outDistance > 0.0f;
}

bool WorldQueries::Raycast(const Vec3& inOrigin, const Vec3& inDirection, float inMaxDistance, RaycastHit& outHit,
                           const QueryFilter& inFilter) const {
    // Cleared before any check, so a miss or a refused call never leaves an earlier hit in outHit.
    outHit = {};
    Vec3 direction;
    float distance = 0.0f;
    if (!CheckCast(kWarnRay, inOrigin, inDirection, inMaxDistance, direction, distance)) return false;
    const btVector3 from = ToBt(inOrigin);
    // The direction has unit length, so the segment is as long as distance; Fill relies on that to
    // turn the hit fraction into world units.
    const btVector3 to = ToBt(inOrigin + direction * distance);
    RayCallback callback(from, to, inFilter);
    // Bullet's default ray against a convex shape can stop a centimetre short; this caster is
    // exact (boxes are not cast at all: see CastExactRay).
    callback.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    m_beforeQuery();
    CastExactRay(m_world, from, to, callback);
    return callback.Fill(distance, outHit);
}

bool WorldQueries::SphereCast(const Vec3& inOrigin, float inRadius, const Vec3& inDirection, float inMaxDistance,
                              RaycastHit& outHit, const QueryFilter& inFilter) const {
    outHit = {};
    if (!std::isfinite(inRadius) || inRadius < 0.0f) {
        WarnOnce(kWarnSweep, "physics: SphereCast needs a finite origin, a non-zero direction, a finite radius and a "
                             "distance of 0 or more; it hits nothing");
        return false;
    }
    // A sphere of radius 0 is a ray. Bad input is then reported as the ray kind, since Raycast
    // does the remaining checks.
    if (inRadius == 0.0f) return Raycast(inOrigin, inDirection, inMaxDistance, outHit, inFilter);
    Vec3 direction;
    float distance = 0.0f;
    if (!CheckCast(kWarnSweep, inOrigin, inDirection, inMaxDistance, direction, distance)) return false;
    const btVector3 from = ToBt(inOrigin);
    const btVector3 to = ToBt(inOrigin + direction * distance);
    m_castSphere->setUnscaledRadius(inRadius);
    SweepCallback callback(from, to, inFilter);
    m_beforeQuery();
    // Both ends have the same identity rotation, as a sphere only needs to be moved along the
    // segment.
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), to);
    m_world.convexSweepTest(m_castSphere.get(), start, end, callback);
    return callback.Fill(distance, outHit);
}

size_t WorldQueries::OverlapSphere(const Vec3& inCentre, float inRadius, std::vector<Collider*>& outColliders,
                                   const QueryFilter& inFilter) const {
    outColliders.clear();
    // Unlike a cast's distance, an infinite radius is refused here rather than capped.
    if (!IsFinite(inCentre) || !std::isfinite(inRadius) || inRadius < 0.0f) {
        WarnOnce(kWarnOverlap, "physics: OverlapSphere needs a finite centre and a radius of 0 or more; it finds "
                               "nothing");
        return 0;
    }
    // Exact shapes, walked in creation order: a level has a few hundred colliders and this runs
    // once per explosion, so a broadphase pass would buy nothing and cost the order.
    const float radiusSquared = inRadius * inRadius;
    for (Collider* collider : m_colliders) {
        if (!Passes(*collider, inFilter)) continue;
        const Vec3 offset = collider->ClosestPoint(inCentre) - inCentre;
        // Comparing squares saves a square root, and touching counts: with radius 2, a closest
        // point exactly 2 away gives 4 <= 4 and is kept.
        if (glm::dot(offset, offset) <= radiusSquared) outColliders.push_back(collider);
    }
    return outColliders.size();
}

} // namespace lj
