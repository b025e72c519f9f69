#pragma once

#include "ContactTracker.h"
#include "PhysicsQuery.h"
#include "core/Math.h"
#include "core/SceneSystem.h"

#include <cstdint>
#include <memory>
#include <vector>

class btCollisionObject;
class btRigidBody;

namespace lj {

class Collider;
class RigidBody;
class Scene;
class WorldQueries;

// The physics of one scene, on Bullet. Register it before the scene's objects are first shown:
//
//   lj::PhysicsWorld world;
//   scene.AddSystem(world);
//   scene.SetService<lj::PhysicsWorld>(&world);
//
// Each physics step (StepWorld, called by the scene after every OnPhysicsStep) it applies objects
// moved by game code, steps Bullet once by the fixed step, writes bodies back to their objects and
// then hands out the contacts of the step in a fixed order (pairs sorted by the order their
// colliders entered the world): OnTriggerBegin once per overlap, OnContactBegin when two solid
// colliders start touching and OnContactStay on every later step while they touch. A hook goes to
// the components of the collider's object and, for a collider on a child of its body, also to the
// body's object. Hidden or disabled components get none.
//
// Queries see placements as of the last step, show, teleport or SyncTransforms().
// May be destroyed before or after its scene. Main thread only. Nothing is allocated per step once
// the contact and query buffers have grown to what a level needs.
class PhysicsWorld : public SceneSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void StepWorld(Scene& ioScene, float inStep) override;

    // Units per second squared. Default (0, -9.81, 0).
    const Vec3& Gravity() const { return m_gravity; }
    void SetGravity(const Vec3& inGravity);

    // The nearest collider along the ray within inMaxDistance (infinity allowed). inDirection need
    // not be unit length. False, with outHit cleared, when nothing is hit.
    bool Raycast(const Vec3& inOrigin, const Vec3& inDirection, float inMaxDistance, RaycastHit& outHit,
                 const QueryFilter& inFilter = {}) const;
    // A sphere of inRadius swept from inOrigin; shapes it already overlaps at the start are not hit.
    // outHit.distance is how far the centre travelled.
    bool SphereCast(const Vec3& inOrigin, float inRadius, const Vec3& inDirection, float inMaxDistance,
                    RaycastHit& outHit, const QueryFilter& inFilter = {}) const;
    // Every collider whose shape meets the sphere, in the order the colliders were created.
    // outColliders is cleared first; give it capacity to keep the call free of allocation.
    size_t OverlapSphere(const Vec3& inCentre, float inRadius, std::vector<Collider*>& outColliders,
                         const QueryFilter& inFilter = {}) const;

    // Applies now what game code changed since the last step (moved objects, enabled flags).
    void SyncTransforms();

    // Bullet objects in the world: one per body, one per trigger or static collider that is in it.
    int ObjectCount() const;

private:
    friend class Collider;
    friend class RigidBody;
    struct Bullet;

    void Register(Collider& inCollider);
    void Unregister(Collider& inCollider);
    void Register(RigidBody& inBody);
    void Unregister(RigidBody& inBody);
    void AddObject(btCollisionObject& inObject, int inGroup);
    void RemoveObject(btCollisionObject& inObject);
    void AddBody(btRigidBody& inBody, int inGroup);
    void RemoveBody(btRigidBody& inBody);
    void UpdateAabb(btCollisionObject& inObject);
    // A hidden static collider keeps its Bullet object in the world, meeting nothing, until the
    // world has stepped once without it: a level rebuilt from the pool then skips Bullet's proxy
    // creation and destruction for every ledge it takes back.
    void Park(Collider& inCollider);
    void Unpark(Collider& inCollider, int inGroup);
    // A parked collider's object leaves Bullet now.
    void Evict(Collider& inCollider);
    void EvictParked();
    void Unlist(Collider& inCollider);
    // Pairs of inObject dropped (their algorithms were made for its old shape or filter). Then, for
    // a static collider's object, its bounds taken from its placement and every pair it has now
    // found, even where the bounds did not change.
    void DropPairs(btCollisionObject& inObject);
    void RefreshStaticPairs(btCollisionObject& inObject);
    // A still object's bounds set as Bullet sets those of a static object it moves, its leaf
    // listed with the still tree.
    void PadStillBounds(btCollisionObject& inObject);
    // Still leaves moved since the last call are placed in Bullet's tree: before anything in
    // Bullet walks or changes it (a step, a query, a body's bounds, an object in or out).
    void SettleStillTree() const;
    // A standalone collider's object moved: it follows at the next SyncTransforms.
    void Moved(Collider& inCollider) { m_moved.push_back(&inCollider); }
    void ForgetMoved(Collider& inCollider);
    uint32_t NextWorldId() { return m_nextWorldId++; }
    void WarnOnce(int inKind, const char* inMessage) const;

    std::unique_ptr<Bullet> m_bullet;
    ContactTracker m_contacts;
    std::vector<Collider*> m_colliders; // in creation order
    std::vector<Collider*> m_parked;    // each knows its index (Collider::m_parkedSlot)
    std::vector<Collider*> m_moved;     // standalone colliders whose objects moved since the last sync
    std::vector<RigidBody*> m_bodies;
    Vec3 m_gravity{0.0f, -9.81f, 0.0f};
    uint32_t m_nextWorldId = 1;
    mutable uint32_t m_warned = 0;
    // Last: it reads the Bullet world and the collider list.
    std::unique_ptr<WorldQueries> m_queries;
};

} // namespace lj
