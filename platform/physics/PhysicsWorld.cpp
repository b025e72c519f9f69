#include "PhysicsWorld.h"

#include "BulletMath.h"
#include "Collider.h"
#include "CollisionGroups.h"
#include "CollisionOwner.h"
#include "RigidBody.h"
#include "core/Log.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace lj {

namespace groups = collision_groups;

namespace {

// Queries reach this far at most: "no limit" (infinity) must not put infinities into Bullet.
constexpr float kMaxQueryDistance = 100000.0f;

// Pairs are tested as the groups say, never two parts of one body (a body's trigger and its shape).
struct PairFilter : public btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* inProxy0, btBroadphaseProxy* inProxy1) const override {
        if ((inProxy0->m_collisionFilterGroup & inProxy1->m_collisionFilterMask) == 0 ||
            (inProxy1->m_collisionFilterGroup & inProxy0->m_collisionFilterMask) == 0)
            return false;
        const RigidBody* body0 =
            CollisionOwner::BodyOf(*static_cast<const btCollisionObject*>(inProxy0->m_clientObject));
        const RigidBody* body1 =
            CollisionOwner::BodyOf(*static_cast<const btCollisionObject*>(inProxy1->m_clientObject));
        return body0 == nullptr || body0 != body1;
    }
};

bool Passes(const Collider& inCollider, const QueryFilter& inFilter) {
    if (!inCollider.IsInWorld() || !inCollider.IsRunning()) return false;
    if ((inFilter.layerMask & (1u << static_cast<unsigned>(inCollider.Layer()))) == 0) return false;
    if (!inFilter.hitTriggers && inCollider.IsTrigger()) return false;
    return inFilter.ignoreBody == nullptr || inCollider.AttachedBody() != inFilter.ignoreBody;
}

bool SkipsObject(const btBroadphaseProxy& inProxy, const QueryFilter& inFilter) {
    return inFilter.ignoreBody != nullptr &&
           CollisionOwner::BodyOf(*static_cast<const btCollisionObject*>(inProxy.m_clientObject)) ==
               inFilter.ignoreBody;
}

struct RayCallback : public btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& inFrom, const btVector3& inTo, const QueryFilter& inFilter)
        : ClosestRayResultCallback(inFrom, inTo), filter(inFilter) {
        // Bullet's default ray against a box can stop a centimetre short; this caster is exact.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* inProxy) const override { return !SkipsObject(*inProxy, filter); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& inResult, bool inNormalInWorld) override {
        const int child = inResult.m_localShapeInfo != nullptr ? inResult.m_localShapeInfo->m_triangleIndex : -1;
        Collider* candidate = CollisionOwner::ColliderOf(*inResult.m_collisionObject, child);
        if (candidate == nullptr || !Passes(*candidate, filter)) return m_closestHitFraction;
        collider = candidate;
        return ClosestRayResultCallback::addSingleResult(inResult, inNormalInWorld);
    }

    const QueryFilter& filter;
    Collider* collider = nullptr;
};

struct SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& inFrom, const btVector3& inTo, const QueryFilter& inFilter)
        : ClosestConvexResultCallback(inFrom, inTo), filter(inFilter) {}

    bool needsCollision(btBroadphaseProxy* inProxy) const override { return !SkipsObject(*inProxy, filter); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& inResult, bool inNormalInWorld) override {
        const int child = inResult.m_localShapeInfo != nullptr ? inResult.m_localShapeInfo->m_triangleIndex : -1;
        Collider* candidate = CollisionOwner::ColliderOf(*inResult.m_hitCollisionObject, child);
        if (candidate == nullptr || !Passes(*candidate, filter)) return m_closestHitFraction;
        collider = candidate;
        return ClosestConvexResultCallback::addSingleResult(inResult, inNormalInWorld);
    }

    const QueryFilter& filter;
    Collider* collider = nullptr;
};

bool IsFinite(const Vec3& inV) { return std::isfinite(inV.x) && std::isfinite(inV.y) && std::isfinite(inV.z); }

enum WarnKind : int { kWarnRay = 1, kWarnSweep = 2, kWarnOverlap = 4, kWarnGravity = 8 };

} // namespace

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    btSphereShape castSphere{0.5f};
};

PhysicsWorld::PhysicsWorld() : m_bullet(std::make_unique<Bullet>()) {
    m_bullet->world.setGravity(ToBt(m_gravity));
    m_bullet->world.getPairCache()->setOverlapFilterCallback(&m_bullet->filter);
    // Static shapes sleep and are re-bounded only when they move (see Collider).
    m_bullet->world.setForceUpdateAllAabbs(false);
    m_colliders.reserve(512);
    m_bodies.reserve(16);
}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* collider : m_colliders) collider->ForgetWorld();
    for (RigidBody* body : m_bodies) body->ForgetWorld();
    m_contacts.Clear();
}

void PhysicsWorld::SetGravity(const Vec3& inGravity) {
    if (!IsFinite(inGravity)) {
        WarnOnce(kWarnGravity, "physics: gravity must be finite; keeping the old one");
        return;
    }
    m_gravity = inGravity;
    m_bullet->world.setGravity(ToBt(inGravity));
    for (RigidBody* body : m_bodies) body->ApplyGravity();
}

// --- registry ---

void PhysicsWorld::Register(Collider& inCollider) { m_colliders.push_back(&inCollider); }

void PhysicsWorld::Unregister(Collider& inCollider) { std::erase(m_colliders, &inCollider); }

void PhysicsWorld::Register(RigidBody& inBody) { m_bodies.push_back(&inBody); }

void PhysicsWorld::Unregister(RigidBody& inBody) { std::erase(m_bodies, &inBody); }

void PhysicsWorld::AddObject(btCollisionObject& inObject, int inGroup) {
    m_bullet->world.addCollisionObject(&inObject, inGroup, groups::MaskOf(inGroup));
}

void PhysicsWorld::RemoveObject(btCollisionObject& inObject) { m_bullet->world.removeCollisionObject(&inObject); }

void PhysicsWorld::AddBody(btRigidBody& inBody, int inGroup) {
    m_bullet->world.addRigidBody(&inBody, inGroup, groups::MaskOf(inGroup));
}

void PhysicsWorld::RemoveBody(btRigidBody& inBody) { m_bullet->world.removeRigidBody(&inBody); }

void PhysicsWorld::UpdateAabb(btCollisionObject& inObject) { m_bullet->world.updateSingleAabb(&inObject); }

int PhysicsWorld::ObjectCount() const { return m_bullet->world.getNumCollisionObjects(); }

// --- the step ---

void PhysicsWorld::SyncTransforms() {
    // Colliders first: a body's rebuild reads them. Showing, hiding and enabling move colliders
    // in and out of the world as they happen, so the step only follows placements.
    for (size_t i = 0; i < m_colliders.size(); ++i) {
        Collider& collider = *m_colliders[i];
        if (collider.m_mode == Collider::Mode::Standalone) collider.SyncStandalone();
    }
    for (RigidBody* body : m_bodies) body->Sync();
}

void PhysicsWorld::StepWorld(Scene& ioScene, float inStep) {
    (void)ioScene;
    if (!(inStep > 0.0f)) return;
    SyncTransforms();
    // One Bullet step of exactly inStep: the scene already runs the fixed-step clock.
    m_bullet->world.stepSimulation(inStep, 0);
    for (RigidBody* body : m_bodies) body->WriteBack();
    m_contacts.Gather(m_bullet->dispatcher);
    m_contacts.Dispatch();
}

// --- queries ---

void PhysicsWorld::WarnOnce(int inKind, const char* inMessage) const {
    if ((m_warned & static_cast<uint32_t>(inKind)) != 0) return;
    m_warned |= static_cast<uint32_t>(inKind);
    Log::Warning("{} (reported once)", inMessage);
}

bool PhysicsWorld::CheckCast(const char* inQuery, const Vec3& inOrigin, const Vec3& inDirection, float inMaxDistance,
                             Vec3& outDirection, float& outDistance) const {
    const int kind = inQuery[0] == 'R' ? kWarnRay : kWarnSweep;
    const float length = glm::length(inDirection);
    if (!IsFinite(inOrigin) || !std::isfinite(length) || length < 1e-6f || std::isnan(inMaxDistance) ||
        inMaxDistance < 0.0f) {
        WarnOnce(kind, kind == kWarnRay ? "physics: Raycast needs a finite origin, a non-zero direction and a "
                                          "distance of 0 or more; it hits nothing"
                                        : "physics: SphereCast needs a finite origin, a non-zero direction, a "
                                          "finite radius and a distance of 0 or more; it hits nothing");
        return false;
    }
    outDirection = inDirection / length;
    outDistance = std::min(inMaxDistance, kMaxQueryDistance);
    return outDistance > 0.0f;
}

bool PhysicsWorld::Raycast(const Vec3& inOrigin, const Vec3& inDirection, float inMaxDistance, RaycastHit& outHit,
                           const QueryFilter& inFilter) const {
    outHit = {};
    Vec3 direction;
    float distance = 0.0f;
    if (!CheckCast("Raycast", inOrigin, inDirection, inMaxDistance, direction, distance)) return false;
    const btVector3 from = ToBt(inOrigin);
    const btVector3 to = ToBt(inOrigin + direction * distance);
    RayCallback callback(from, to, inFilter);
    m_bullet->world.rayTest(from, to, callback);
    if (!callback.hasHit() || callback.collider == nullptr) return false;
    outHit.point = ToGlm(callback.m_hitPointWorld);
    outHit.normal = glm::normalize(ToGlm(callback.m_hitNormalWorld));
    outHit.distance = callback.m_closestHitFraction * distance;
    outHit.collider = callback.collider;
    outHit.body = callback.collider->AttachedBody();
    return true;
}

bool PhysicsWorld::SphereCast(const Vec3& inOrigin, float inRadius, const Vec3& inDirection, float inMaxDistance,
                              RaycastHit& outHit, const QueryFilter& inFilter) const {
    outHit = {};
    if (!std::isfinite(inRadius) || inRadius < 0.0f) {
        WarnOnce(kWarnSweep, "physics: SphereCast needs a finite origin, a non-zero direction, a finite radius and a "
                             "distance of 0 or more; it hits nothing");
        return false;
    }
    if (inRadius == 0.0f) return Raycast(inOrigin, inDirection, inMaxDistance, outHit, inFilter);
    Vec3 direction;
    float distance = 0.0f;
    if (!CheckCast("SphereCast", inOrigin, inDirection, inMaxDistance, direction, distance)) return false;
    const btVector3 from = ToBt(inOrigin);
    const btVector3 to = ToBt(inOrigin + direction * distance);
    m_bullet->castSphere.setUnscaledRadius(inRadius);
    SweepCallback callback(from, to, inFilter);
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), to);
    m_bullet->world.convexSweepTest(&m_bullet->castSphere, start, end, callback);
    if (!callback.hasHit() || callback.collider == nullptr) return false;
    outHit.point = ToGlm(callback.m_hitPointWorld);
    outHit.normal = glm::normalize(ToGlm(callback.m_hitNormalWorld));
    outHit.distance = callback.m_closestHitFraction * distance;
    outHit.collider = callback.collider;
    outHit.body = callback.collider->AttachedBody();
    return true;
}

size_t PhysicsWorld::OverlapSphere(const Vec3& inCentre, float inRadius, std::vector<Collider*>& outColliders,
                                   const QueryFilter& inFilter) const {
    outColliders.clear();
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
        if (glm::dot(offset, offset) <= radiusSquared) outColliders.push_back(collider);
    }
    return outColliders.size();
}

} // namespace lj
