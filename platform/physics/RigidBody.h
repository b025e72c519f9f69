#pragma once

#include "core/Component.h"
#include "core/Math.h"

#include <memory>
#include <vector>

class btCompoundShape;
class btRigidBody;

namespace lj {

class Collider;
class PhysicsWorld;

// A body that physics moves: the solid colliders on its object and its children (down to the next
// body) form its shape, and its centre of mass is their volume-weighted centre.
//
// The body follows its object: after every physics step the world writes the body's placement back
// to the object; when game code moves the object (a teleport, a tween, the pool), the body takes the
// new placement at the next step, keeping its velocity. Hidden, it leaves the world and stops;
// shown again, it starts at rest where its object stands.
//
// Units: kilograms, world units per second, newtons (kg·u/s²), newton-seconds for impulses.
// All calls on the main thread. Forces and impulses are ignored while the body is kinematic or
// outside the world.
class RigidBody : public ComponentOf<RigidBody> {
public:
    enum class TeleportVelocity { Keep, Clear };

    RigidBody();
    // A copy keeps the settings (mass, kinematic, gravity, frozen axes) and starts at rest.
    RigidBody(const RigidBody& inOther);
    ~RigidBody() override;

    // Mass in kilograms, > 0. Default 1.
    float Mass() const { return m_settings.mass; }
    void SetMass(float inMass);

    // Linear velocity in world units per second.
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& inVelocity);
    // Angular velocity in radians per second about the world axes; frozen axes stay at 0.
    Vec3 AngularVelocityRadians() const;
    void SetAngularVelocityRadians(const Vec3& inVelocity);

    // Kinematic: physics no longer moves the body (no gravity, no pushes); only its object moves it.
    // Switching either way stops the body.
    bool IsKinematic() const { return m_settings.kinematic; }
    void SetKinematic(bool inKinematic);

    // Stops rotation about the chosen world axes (the character is turned only by its motor).
    void SetFreezeRotation(bool inX, bool inY, bool inZ);
    void SetFreezeRotation(bool inAll) { SetFreezeRotation(inAll, inAll, inAll); }
    glm::bvec3 FrozenRotation() const { return m_settings.frozen; }

    // Whether the world's gravity pulls the body. Default true.
    bool UseGravity() const { return m_settings.useGravity; }
    void SetUseGravity(bool inUseGravity);

    // A continuous force applied through the next physics step only (call it every step to keep
    // pushing). AddAcceleration is the same, independent of mass.
    void AddForce(const Vec3& inForce);
    void AddAcceleration(const Vec3& inAcceleration);
    // An instant change of momentum: velocity changes by inImpulse / mass at once.
    void AddImpulse(const Vec3& inImpulse);
    // One impulse away from an explosion: inForce at the centre, falling off linearly to 0 at
    // inRadius (measured to the nearest point of the body's colliders; outside it nothing happens;
    // inRadius 0: full strength at any distance). The push points from the centre lowered by
    // inUpwardsModifier to the body's centre of mass, so a positive modifier lifts.
    void AddExplosionForce(float inForce, const Vec3& inCentre, float inRadius, float inUpwardsModifier);

    // Puts the object and the body at this world placement now, keeping or clearing the velocity.
    // Queries see the new placement at once.
    void Teleport(const Vec3& inPosition, const Quat& inRotation, TeleportVelocity inVelocity);

    // World position of the centre of mass.
    Vec3 CentreOfMass() const;
    bool IsInWorld() const { return m_inWorld; }
    // The solid colliders that make the body's shape now.
    int ColliderCount() const { return static_cast<int>(m_solids.size()); }

    void OnCreate() override;
    void OnShow() override;
    void OnHide() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    friend struct CollisionOwner;

    struct Settings {
        float mass = 1.0f;
        bool kinematic = false;
        bool useGravity = true;
        glm::bvec3 frozen{false};
    };

    void CreateBulletBody();
    void Enter();
    void Leave();
    void ForgetWorld();
    void Attach(Collider& inCollider);
    void Detach(Collider& inCollider);
    // A collider is going away without its objects being readable: drop its shape, rebuild later.
    void DetachQuietly(Collider& inCollider);
    void ShapeChanged();
    // Compound shape, centre of mass, mass and placement from the colliders and the object now.
    void Rebuild();
    void ApplyMass();
    void ApplyGravity();
    void RefreshFriction();
    void PlaceFromObject();
    // Before a step: follow the object and the colliders' placements. After: write the body back.
    void Sync();
    void WriteBack();
    void SyncTriggers();
    void AddToWorld();
    void RemoveFromWorld();
    int Group() const;
    // Logs the first bad value a body is given.
    bool CheckFinite(bool inFinite, const char* inWhat);
    Collider* ChildCollider(int inIndex) const;

    Settings m_settings;
    // --- runtime, never copied ---
    PhysicsWorld* m_world = nullptr;
    std::unique_ptr<btCompoundShape> m_compound;
    std::unique_ptr<btRigidBody> m_body;
    std::vector<Collider*> m_solids;   // in compound child order
    std::vector<Collider*> m_triggers; // this body's triggers (own Bullet objects that follow it)
    std::vector<Collider*> m_scratch;
    bool m_inWorld = false;
    bool m_shapeDirty = true;
    bool m_direct = false; // the body's shape is its one collider's, not the compound
    bool m_warnedBadValue = false;
    Vec3 m_centreOfMass{0.0f}; // in the object's rotated, unscaled frame
    Vec3 m_placedPosition{0.0f};
    Quat m_placedRotation = IdentityRotation();
};

} // namespace lj
