#include "PhysicsWorld.h"

#include "BulletMath.h"
#include "Collider.h"
#include "CollisionGroups.h"
#include "CollisionOwner.h"
#include "RigidBody.h"
#include "StillTree.h"
#include "WorldQueries.h"
#include "core/Log.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace lj {

namespace groups = collision_groups;

namespace {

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

bool IsFinite(const Vec3& inV) { return std::isfinite(inV.x) && std::isfinite(inV.y) && std::isfinite(inV.z); }

enum WarnKind : int { kWarnGravity = 8 };

// Bullet's default pools hold 4096 contact manifolds and as many pair algorithms, 4 MB made up
// front. A level has a few dozen touching pairs at most (a hundred in an explosion of boxes); past
// the pools Bullet allocates on its own, so they only need to cover play without allocating.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

} // namespace

// Bullet solves contacts in the order its pair cache found them, and that order remembers which
// objects entered the world first, reused pool objects included. Solved in an order that follows
// from where things are instead, a level plays the same however many levels came before it
// (replays rely on it).
class PlaceOrderedWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void solveConstraints(btContactSolverInfo& ioInfo) override {
        btDispatcher& dispatcher = *getDispatcher();
        const int count = dispatcher.getNumManifolds();
        btPersistentManifold** manifolds = dispatcher.getInternalManifoldPointer();
        // Insertion sort: a handful of manifolds, already in order from the last step, no allocation.
        for (int i = 1; i < count; ++i) {
            btPersistentManifold* manifold = manifolds[i];
            const auto key = Key(*manifold);
            int j = i;
            for (; j > 0 && key < Key(*manifolds[j - 1]); --j) manifolds[j] = manifolds[j - 1];
            manifolds[j] = manifold;
        }
        // The dispatcher finds a manifold by its place when it releases it.
        for (int i = 0; i < count; ++i) manifolds[i]->m_index1a = i;
        btDiscreteDynamicsWorld::solveConstraints(ioInfo);
    }

private:
    using Place = std::array<float, 3>;
    static Place PlaceOf(const btCollisionObject& inObject) {
        const btVector3& origin = inObject.getWorldTransform().getOrigin();
        return {origin.x(), origin.y(), origin.z()};
    }
    static std::pair<Place, Place> Key(const btPersistentManifold& inManifold) {
        const Place a = PlaceOf(*inManifold.getBody0());
        const Place b = PlaceOf(*inManifold.getBody1());
        return a < b ? std::pair{a, b} : std::pair{b, a};
    }
};

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PlaceOrderedWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    StillTree stillTree; // the fixed set's moved leaves
};

PhysicsWorld::PhysicsWorld()
    : m_bullet(std::make_unique<Bullet>()),
      m_queries(std::make_unique<WorldQueries>(m_bullet->world, m_colliders, [this] { SettleStillTree(); })) {
    m_bullet->world.setGravity(ToBt(m_gravity));
    m_bullet->world.getPairCache()->setOverlapFilterCallback(&m_bullet->filter);
    // Static shapes sleep and are re-bounded only when they move (see Collider).
    m_bullet->world.setForceUpdateAllAabbs(false);
    m_colliders.reserve(512);
    m_parked.reserve(512);
    m_moved.reserve(512);
    m_bullet->stillTree.Reserve(1024);
    m_bodies.reserve(16);
}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* collider : m_colliders) collider->ForgetWorld();
    for (RigidBody* body : m_bodies) body->ForgetWorld();
    m_parked.clear();
    m_moved.clear();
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
    // A new static object looks for pairs only among bodies, whose leaves are never the moved
    // ones: a level build adding ledges does not settle the tree for each.
    const bool still = inGroup == groups::kStatic || inGroup == groups::kStaticTrigger;
    if (!still) SettleStillTree();
    m_bullet->world.addCollisionObject(&inObject, inGroup, groups::MaskOf(inGroup));
    // Bullet gives a new object its shape's bare bounds, and one moved later padded ones: a ledge
    // made fresh and one brought back from the pool must be found alike by a cast that grazes it,
    // or a replay of the same run goes another way.
    if (still) PadStillBounds(inObject);
}

void PhysicsWorld::PadStillBounds(btCollisionObject& inObject) {
    // Bounds as Bullet gives a static object it moves: the shape's, padded by the contact threshold.
    btVector3 low, high;
    inObject.getCollisionShape()->getAabb(inObject.getWorldTransform(), low, high);
    const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    btDbvtProxy& proxy = *static_cast<btDbvtProxy*>(inObject.getBroadphaseHandle());
    proxy.m_aabbMin = low - pad;
    proxy.m_aabbMax = high + pad;
    // Not setAabb: it would search both of Bullet's trees for pairs, finding mostly other ledges,
    // and none at all when the bounds fit the old ones (a ledge back where it stood, under the body
    // that rests there). The proxy keeps its tree; only its leaf moves, a still one with the others
    // of the same build (StillTree).
    btDbvtVolume volume = btDbvtVolume::FromMM(proxy.m_aabbMin, proxy.m_aabbMax);
    btDbvtBroadphase& broadphase = m_bullet->broadphase;
    if (proxy.stage == btDbvtBroadphase::STAGECOUNT) {
        proxy.leaf->volume = volume;
        m_bullet->stillTree.Moved(*proxy.leaf);
    } else {
        broadphase.m_sets[btDbvtBroadphase::DYNAMIC_SET].update(proxy.leaf, volume);
    }
}

void PhysicsWorld::RemoveObject(btCollisionObject& inObject) {
    SettleStillTree();
    m_bullet->world.removeCollisionObject(&inObject);
}

void PhysicsWorld::AddBody(btRigidBody& inBody, int inGroup) {
    SettleStillTree();
    m_bullet->world.addRigidBody(&inBody, inGroup, groups::MaskOf(inGroup));
}

void PhysicsWorld::RemoveBody(btRigidBody& inBody) {
    SettleStillTree();
    m_bullet->world.removeRigidBody(&inBody);
}

void PhysicsWorld::UpdateAabb(btCollisionObject& inObject) {
    SettleStillTree();
    m_bullet->world.updateSingleAabb(&inObject);
}

void PhysicsWorld::SettleStillTree() const {
    StillTree& still = m_bullet->stillTree;
    if (still.HasMoved()) still.Settle(m_bullet->broadphase.m_sets[btDbvtBroadphase::FIXED_SET]);
}

void PhysicsWorld::DropPairs(btCollisionObject& inObject) {
    m_bullet->world.getPairCache()->removeOverlappingPairsContainingProxy(inObject.getBroadphaseHandle(),
                                                                          &m_bullet->dispatcher);
}

// Static shapes meet only bodies and the triggers bodies carry (RefreshStaticPairs relies on it).
static_assert((groups::MaskOf(groups::kStatic) & (groups::kStatic | groups::kStaticTrigger)) == 0);
static_assert((groups::MaskOf(groups::kStaticTrigger) & (groups::kStatic | groups::kStaticTrigger)) == 0);

void PhysicsWorld::RefreshStaticPairs(btCollisionObject& inObject) {
    PadStillBounds(inObject);
    btDbvtProxy& proxy = *static_cast<btDbvtProxy*>(inObject.getBroadphaseHandle());
    btDbvtBroadphase& broadphase = m_bullet->broadphase;
    // Offered as Bullet offers them, by tree volumes; the pair filter decides.
    btOverlappingPairCache& pairs = *broadphase.m_paircache;
    const auto offer = [&](btCollisionObject& inOther) {
        auto& other = *static_cast<btDbvtProxy*>(inOther.getBroadphaseHandle());
        if (Intersect(other.leaf->volume, proxy.leaf->volume)) pairs.addOverlappingPair(&other, &proxy);
    };
    for (RigidBody* body : m_bodies) {
        if (body->m_inWorld) offer(*body->m_body);
        for (Collider* trigger : body->m_triggers)
            if (trigger->m_mode == Collider::Mode::Standalone) offer(*trigger->m_object);
    }
}

void PhysicsWorld::Park(Collider& inCollider) {
    btCollisionObject& object = *inCollider.m_object;
    btBroadphaseProxy& proxy = *object.getBroadphaseHandle();
    proxy.m_collisionFilterGroup = 0;
    proxy.m_collisionFilterMask = 0;
    DropPairs(object);
    inCollider.m_parkedSlot = static_cast<int>(m_parked.size());
    m_parked.push_back(&inCollider);
}

void PhysicsWorld::Unlist(Collider& inCollider) {
    // Constant time: the last parked collider moves into the slot.
    Collider* last = m_parked.back();
    m_parked[static_cast<size_t>(inCollider.m_parkedSlot)] = last;
    last->m_parkedSlot = inCollider.m_parkedSlot;
    m_parked.pop_back();
    inCollider.m_parkedSlot = -1;
}

void PhysicsWorld::Unpark(Collider& inCollider, int inGroup) {
    Unlist(inCollider);
    btCollisionObject& object = *inCollider.m_object;
    btBroadphaseProxy& proxy = *object.getBroadphaseHandle();
    proxy.m_collisionFilterGroup = inGroup;
    proxy.m_collisionFilterMask = groups::MaskOf(inGroup);
    RefreshStaticPairs(object);
}

void PhysicsWorld::Evict(Collider& inCollider) {
    Unlist(inCollider);
    RemoveObject(*inCollider.m_object);
}

void PhysicsWorld::EvictParked() {
    for (Collider* collider : m_parked) {
        collider->m_parkedSlot = -1;
        RemoveObject(*collider->m_object);
    }
    m_parked.clear();
}

void PhysicsWorld::ForgetMoved(Collider& inCollider) { std::erase(m_moved, &inCollider); }

int PhysicsWorld::ObjectCount() const {
    return m_bullet->world.getNumCollisionObjects() - static_cast<int>(m_parked.size());
}

// --- the step ---

void PhysicsWorld::SyncTransforms() {
    // Colliders first: a body's rebuild reads them. Showing, hiding and enabling move colliders
    // in and out of the world as they happen, and only moved transforms list their colliders, so a
    // level of still ledges costs nothing here.
    for (size_t i = 0; i < m_moved.size(); ++i) {
        Collider& collider = *m_moved[i];
        collider.m_movedListed = false;
        // It may have left the world since it was listed.
        if (collider.m_mode == Collider::Mode::Standalone) collider.SyncStandalone();
    }
    m_moved.clear();
    SettleStillTree();
    for (RigidBody* body : m_bodies) body->Sync();
}

void PhysicsWorld::StepWorld(Scene& ioScene, float inStep) {
    (void)ioScene;
    if (!(inStep > 0.0f)) return;
    SyncTransforms();
    // One Bullet step of exactly inStep: the scene already runs the fixed-step clock.
    m_bullet->world.stepSimulation(inStep, 0);
    // Whatever stayed hidden through a whole step is not coming straight back.
    EvictParked();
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

bool PhysicsWorld::Raycast(const Vec3& inOrigin, const Vec3& inDirection, float inMaxDistance, RaycastHit& outHit,
                           const QueryFilter& inFilter) const {
    return m_queries->Raycast(inOrigin, inDirection, inMaxDistance, outHit, inFilter);
}

bool PhysicsWorld::SphereCast(const Vec3& inOrigin, float inRadius, const Vec3& inDirection, float inMaxDistance,
                              RaycastHit& outHit, const QueryFilter& inFilter) const {
    return m_queries->SphereCast(inOrigin, inRadius, inDirection, inMaxDistance, outHit, inFilter);
}

size_t PhysicsWorld::OverlapSphere(const Vec3& inCentre, float inRadius, std::vector<Collider*>& outColliders,
                                   const QueryFilter& inFilter) const {
    return m_queries->OverlapSphere(inCentre, inRadius, outColliders, inFilter);
}

} // namespace lj
