#pragma once

#include "core/Component.h"
#include "core/Math.h"
#include "core/Transform.h"

#include <cstdint>
#include <memory>

class btCollisionObject;
class btCollisionShape;

namespace lj {

class PhysicsWorld;
class RigidBody;

// The base of the three colliders: a shape on a scene object, solid or a trigger.
//
// A collider joins the RigidBody on its object or on the nearest parent (that body's shape); without
// one it is static. Which body it joins is settled each time it enters the world (when shown). It is in the world while
// its object is shown and it is enabled: hidden, it leaves at once; shown again, it returns where its object now
// stands. A static collider follows its object when the object is moved (picked up at the next physics step, or
// SyncTransforms()). The object's scale applies to the shape and to its centre.
//
// The scene's PhysicsWorld must be set as a service (Scene::SetService) before the collider's object
// is first shown. Settings may be changed at any time; a changed shape takes effect at once.
class Collider : public Component, private TransformListener {
public:
    ~Collider() override;

    // A trigger reports OnTriggerBegin once per overlap and pushes nothing. Default: solid.
    bool IsTrigger() const { return m_settings.trigger; }
    void SetTrigger(bool inTrigger);
    // Layer 0..31, read only by queries (QueryFilter::layerMask). Default 0.
    int Layer() const { return m_settings.layer; }
    void SetLayer(int inLayer);
    // Coulomb friction, >= 0, multiplied with the other side's. Default 0.5. A body uses the lowest
    // friction among its solid colliders.
    float Friction() const { return m_settings.friction; }
    void SetFriction(float inFriction);
    // Centre of the shape in the object's local space (scaled with the object).
    const Vec3& Centre() const { return m_settings.centre; }
    void SetCentre(const Vec3& inLocalCentre);

    // The body this collider belongs to while in the world (a trigger on a body too), else nullptr.
    RigidBody* AttachedBody() const { return m_body; }
    bool IsInWorld() const { return m_mode != Mode::Out; }

    // The point of the shape nearest to inWorldPoint (inWorldPoint itself when inside), with the
    // placement the world last gave the shape.
    Vec3 ClosestPoint(const Vec3& inWorldPoint) const;

    void OnCreate() override;
    void OnShow() override;
    void OnHide() override;
    void OnEnabledChanged() override;

protected:
    explicit Collider(uint32_t inHooks);
    // A copy keeps the settings and starts outside any world.
    Collider(const Collider& inOther);

    // Subclasses call this when one of their dimensions changed.
    void DimensionsChanged();

    // A new Bullet shape of the collider's dimensions with the object's (absolute) scale applied.
    // Remembers the scaled dimensions for Volume and ClosestLocalPoint.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const Vec3& inScale) = 0;
    // Volume of the last made shape (for the centre of mass).
    virtual float Volume() const = 0;
    // Closest point of the last made shape to inPoint, both in the shape's own frame.
    virtual Vec3 ClosestLocalPoint(const Vec3& inPoint) const = 0;

private:
    friend class PhysicsWorld;
    friend class RigidBody;
    friend class ContactTracker;

    enum class Mode : uint8_t { Out, Standalone, Child };

    struct Settings {
        bool trigger = false;
        int layer = 0;
        float friction = 0.5f;
        Vec3 centre{0.0f};
    };

    // Enters or leaves the world as IsRunning() says (enabled, shown).
    void Refresh();
    void Enter();
    void Leave();
    // The world or the body is being destroyed: drop every link to it without touching objects.
    void ForgetWorld();
    void ForgetBody();

    // Standalone: shape and placement from the object now (the Bullet object is out of the world or
    // parked in it).
    void PlaceStandalone();
    // Standalone, in the world: follow the object if it moved, rescaled or changed shape.
    void SyncStandalone();
    void PlaceBulletObject();
    int StandaloneGroup() const;
    // Standalone colliders listen to their transform, so that only moved ones are synced.
    void OnTransformChanged() override;

    // Child of inBody: placement relative to the body's object (unscaled frame), from local values
    // only, so that an unchanged hierarchy gives bit-identical results every step.
    void RelativePlacement(const RigidBody& inBody, Vec3& outPosition, Quat& outRotation, Vec3& outScale) const;
    bool ChildPlacementChanged(const RigidBody& inBody) const;
    // Stores the relative placement and rebuilds the shape if needed; used by the body's rebuild.
    void PlaceAsChild(const RigidBody& inBody);
    void RebuildShape(const Vec3& inScale);

    void ShapeWorldPlacement(Vec3& outPosition, Quat& outRotation) const;

    Settings m_settings;
    // --- runtime, never copied ---
    PhysicsWorld* m_world = nullptr;
    RigidBody* m_body = nullptr;
    std::unique_ptr<btCollisionShape> m_shape;
    std::unique_ptr<btCollisionObject> m_object; // standalone colliders only
    Mode m_mode = Mode::Out;
    bool m_shapeDirty = true;
    bool m_warnedMissingWorld = false;
    // Changes on every entry into the world, so pairs of an earlier stay never match a new one.
    uint32_t m_worldId = 0;
    int m_childIndex = -1;
    Vec3 m_shapeScale{1.0f};
    // Hidden, its Bullet object still in the world with filtering off: its index in the world's
    // parked list, else -1.
    int m_parkedSlot = -1;
    bool m_movedListed = false; // on the world's list of moved colliders
    // Standalone: the object's world placement last applied. Child: the relative placement.
    Vec3 m_placedPosition{0.0f};
    Quat m_placedRotation = IdentityRotation();
    Vec3 m_placedScale{1.0f};
};

} // namespace lj
