/*
 * Moves a collider between being out of the world, standing alone with its own Bullet object, and
 * being part of a body's shape. Refresh compares the wanted state with m_mode and calls Enter or
 * Leave; Enter looks up the body and picks the mode. The m_placed fields remember the placement
 * last applied, and comparing with them shows whether anything has to move. m_shapeDirty asks for
 * a rebuild and stays set until RebuildShape runs, even across a stay outside the world.
 */
#include "Collider.h"

#include "BulletMath.h"
#include "CollisionGroups.h"
#include "PhysicsWorld.h"
#include "RigidBody.h"
#include "core/CheckedValue.h"
#include "core/Log.h"
#include "core/Scene.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <utility>

namespace lj {

namespace groups = collision_groups;

Collider::Collider(uint32_t inHooks) : Component(inHooks) {}

Collider::Collider(const Collider& inOther) : Component(inOther), TransformListener(), m_settings(inOther.m_settings) {}

Collider::~Collider() {
    // Null when no world was found or when ForgetWorld has already cut the links; nothing is left
    // to undo then.
    if (m_world == nullptr) return;
    // Objects around may already be half torn down (the scene's own destruction): touch only Bullet
    // and this collider's own transform, which its object keeps until its components are gone.
    if (m_mode == Mode::Child && m_body != nullptr) {
        m_body->DetachQuietly(*this);
    } else if (m_mode == Mode::Standalone) {
        GetTransform().RemoveListener(*this);
        m_world->RemoveObject(*m_object);
        if (m_body != nullptr) std::erase(m_body->m_triggers, this);
    }
    // A parked collider is in mode Out while its Bullet object is still in the world, so the
    // branches above miss it. It has to go before m_object is freed.
    if (m_parkedSlot >= 0) m_world->Evict(*this);
    if (m_movedListed) m_world->ForgetMoved(*this);
    m_mode = Mode::Out;
    m_body = nullptr;
    m_world->Unregister(*this);
}

void Collider::SetTrigger(bool inTrigger) {
    if (inTrigger == m_settings.trigger) return;
    // The trigger flag decides mode, group and collision flags in Enter, so the collider goes out
    // and comes in again instead of being switched in place.
    Leave();
    m_settings.trigger = inTrigger;
    Refresh();
}

void Collider::SetLayer(int inLayer) {
    m_settings.layer = InRangeOr(inLayer, 0, 31, 0, "collider layer", Owner().Name());
}

void Collider::SetFriction(float inFriction) {
    if (!std::isfinite(inFriction) || inFriction < 0.0f) {
        Log::Warning("collider on \"{}\": friction {} must be 0 or more, keeping {}", Owner().Name(), inFriction,
                     m_settings.friction);
        return;
    }
    m_settings.friction = inFriction;
    // Outside the world just the setting changes; Enter passes it to a standalone object.
    if (m_mode == Mode::Standalone) m_object->setFriction(inFriction);
    if (m_mode == Mode::Child) m_body->RefreshFriction();
}

void Collider::SetCentre(const Vec3& inLocalCentre) {
    if (inLocalCentre == m_settings.centre) return;
    if (!std::isfinite(inLocalCentre.x) || !std::isfinite(inLocalCentre.y) || !std::isfinite(inLocalCentre.z)) {
        Log::Warning("collider on \"{}\": the centre must be finite, keeping the old one", Owner().Name());
        return;
    }
    m_settings.centre = inLocalCentre;
    // The centre does not alter the shape itself, but SyncStandalone compares only the transform
    // and would miss the change without the dirty flag.
    DimensionsChanged();
}

void Collider::DimensionsChanged() {
    m_shapeDirty = true;
    if (m_mode == Mode::Standalone) SyncStandalone();
    if (m_mode == Mode::Child) m_body->ShapeChanged();
}

// --- lifecycle ---

void Collider::OnCreate() {
    m_world = GetScene().Service<PhysicsWorld>();
    if (m_world == nullptr) {
        Log::Warning("collider on \"{}\" has no physics world: set the scene's PhysicsWorld service before "
                     "showing objects; it will not collide",
                     Owner().Name());
        return;
    }
    m_world->Register(*this);
}

void Collider::OnShow() { Refresh(); }

void Collider::OnHide() { Leave(); }

void Collider::OnEnabledChanged() { Refresh(); }

// Safe to call repeatedly: enabling a collider whose object is hidden, for example, changes
// nothing until OnShow.
void Collider::Refresh() {
    const bool wanted = m_world != nullptr && IsRunning();
    if (wanted && m_mode == Mode::Out) Enter();
    if (!wanted && m_mode != Mode::Out) Leave();
}

void Collider::Enter() {
    if (m_world == nullptr || m_mode != Mode::Out) return;
    m_worldId = m_world->NextWorldId();
    m_body = Owner().GetComponentInParent<RigidBody>();
    // A body in another world is ignored, and the collider becomes static in its own.
    if (m_body != nullptr && m_body->m_world != m_world) m_body = nullptr;
    // Only static colliders wait parked: one that now belongs to a body enters the usual way.
    if (m_body != nullptr && m_parkedSlot >= 0) m_world->Evict(*this);
    // A trigger on a body keeps its own object, because Bullet's no-contact-response flag applies
    // to a whole collision object and would make the body's solid shapes pass through things too.
    if (m_body != nullptr && !m_settings.trigger) {
        m_mode = Mode::Child;
        m_body->Attach(*this);
        return;
    }
    if (!m_object) {
        m_object = std::make_unique<btCollisionObject>();
        m_object->setUserPointer(this);
        m_object->setUserIndex(groups::kOwnerCollider);
    }
    m_mode = Mode::Standalone;
    if (m_body != nullptr) m_body->m_triggers.push_back(this);
    // Shape and transform must be set before the object is added or unparked, since its bounds
    // come from them.
    PlaceStandalone();
    int flags = m_body != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (m_settings.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    m_object->setCollisionFlags(flags);
    m_object->setFriction(m_settings.friction);
    // Static shapes sleep so the world never recomputes their bounds; a body's trigger follows it.
    m_object->forceActivationState(m_body != nullptr ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // The group is passed again because SetTrigger may have changed it while the collider was
    // parked.
    if (m_parkedSlot >= 0)
        m_world->Unpark(*this, StandaloneGroup());
    else
        m_world->AddObject(*m_object, StandaloneGroup());
    // Moves made outside the world go unheard, which is fine because PlaceStandalone reads the
    // transform afresh on entry.
    GetTransform().AddListener(*this);
}

void Collider::Leave() {
    if (m_mode == Mode::Out) return;
    const Mode mode = m_mode;
    // Cleared before the calls below, so that code they run already sees this collider as out; the
    // saved copies choose the path.
    m_mode = Mode::Out;
    RigidBody* body = std::exchange(m_body, nullptr);
    if (mode == Mode::Child) {
        body->Detach(*this);
    } else {
        GetTransform().RemoveListener(*this);
        // A collider without a body is parked for a cheap return, while a body's trigger is taken
        // out of the world completely.
        if (body == nullptr) {
            m_world->Park(*this);
        } else {
            m_world->RemoveObject(*m_object);
            std::erase(body->m_triggers, this);
        }
    }
    m_childIndex = -1;
}

void Collider::ForgetWorld() {
    if (m_mode == Mode::Standalone) GetTransform().RemoveListener(*this);
    // The world empties its own lists.
    if (m_mode == Mode::Standalone || m_parkedSlot >= 0) m_world->RemoveObject(*m_object);
    m_parkedSlot = -1;
    m_movedListed = false;
    m_mode = Mode::Out;
    m_body = nullptr;
    m_childIndex = -1;
    m_world = nullptr;
}

// Unlike ForgetWorld this keeps m_world, so a later Refresh can enter again, alone or with another
// body.
void Collider::ForgetBody() {
    if (m_mode == Mode::Standalone) {
        GetTransform().RemoveListener(*this);
        m_world->RemoveObject(*m_object);
    }
    m_mode = Mode::Out;
    m_body = nullptr;
    m_childIndex = -1;
}

int Collider::StandaloneGroup() const {
    if (!m_settings.trigger) return groups::kStatic;
    return m_body != nullptr ? groups::kBodyTrigger : groups::kStaticTrigger;
}

// --- shape and placement ---

namespace {
Vec3 Abs(const Vec3& inV) { return Vec3(std::fabs(inV.x), std::fabs(inV.y), std::fabs(inV.z)); }
} // namespace

void Collider::RebuildShape(const Vec3& inScale) {
    // The assignment frees the previous shape, so a Bullet object that still points to it must be
    // given the new one before it is used again.
    m_shape = MakeShape(inScale);
    m_shape->setUserPointer(this);
    m_shapeScale = inScale;
    m_shapeDirty = false;
}

void Collider::PlaceStandalone() {
    const Transform& transform = GetTransform();
    m_placedPosition = transform.Position();
    m_placedRotation = transform.Rotation();
    m_placedScale = transform.LossyScale();
    // The shape is made for the absolute scale: (-2, 1, 1) and (2, 1, 1) share one. m_placedScale
    // keeps the sign, which the centre needs.
    if (m_shapeDirty || !m_shape || Abs(m_placedScale) != m_shapeScale) RebuildShape(Abs(m_placedScale));
    // The shape may have been built while the collider was part of a body.
    if (m_object->getCollisionShape() != m_shape.get()) m_object->setCollisionShape(m_shape.get());
    PlaceBulletObject();
}

void Collider::PlaceBulletObject() {
    // The centre is scaled, then rotated, then moved: at position (10, 0, 0), unrotated, with
    // centre (1, 0, 0), an x scale of 2 puts the shape at x 12 and a scale of -2 at x 8.
    const btTransform placement =
        ToBt(m_placedPosition + m_placedRotation * (m_settings.centre * m_placedScale), m_placedRotation);
    m_object->setWorldTransform(placement);
    m_object->setInterpolationWorldTransform(placement);
}

void Collider::OnTransformChanged() {
    // Several moves before the list is worked off enter the collider once.
    if (m_movedListed) return;
    m_movedListed = true;
    m_world->Moved(*this);
}

void Collider::SyncStandalone() {
    const Transform& transform = GetTransform();
    const Vec3 position = transform.Position();
    const Quat rotation = transform.Rotation();
    const Vec3 scale = transform.LossyScale();
    // A reported move may have ended where it began; exact equality then saves all the work below.
    if (!m_shapeDirty && position == m_placedPosition && rotation == m_placedRotation && scale == m_placedScale) return;
    if (m_shapeDirty || Abs(scale) != m_shapeScale) {
        // A new shape: no cached pair may keep an algorithm made for the old one.
        if (m_body != nullptr) {
            m_world->RemoveObject(*m_object);
            PlaceStandalone();
            m_world->AddObject(*m_object, StandaloneGroup());
            return;
        }
        // The pairs go while the old shape still exists, because PlaceStandalone frees it.
        m_world->DropPairs(*m_object);
        PlaceStandalone();
        m_world->RefreshStaticPairs(*m_object);
        return;
    }
    // Reached with the shape unchanged, also when a scale merely flipped its sign. The bounds are
    // updated by hand since the world does not recompute those of sleeping static shapes.
    m_placedPosition = position;
    m_placedRotation = rotation;
    m_placedScale = scale;
    PlaceBulletObject();
    m_world->UpdateAabb(*m_object);
}

// Climbs from the collider's object to just below the body's, applying each local scale, rotation
// and position. A child at x 1 in a holder at x 3 with scale 2 gives 3 + 2 * 1 = 5; a body scale
// of 2 makes it 10. On the body's own object the loop does not run, leaving the scaled centre and
// no rotation.
void Collider::RelativePlacement(const RigidBody& inBody, Vec3& outPosition, Quat& outRotation, Vec3& outScale) const {
    const Transform* bodyTransform = &inBody.GetTransform();
    Vec3 position = m_settings.centre;
    Quat rotation = IdentityRotation();
    for (const Transform* t = &GetTransform(); t != nullptr && t != bodyTransform; t = t->Parent()) {
        position = t->LocalPosition() + t->LocalRotation() * (t->LocalScale() * position);
        rotation = t->LocalRotation() * rotation;
    }
    outPosition = bodyTransform->LossyScale() * position;
    outRotation = rotation;
    outScale = Abs(GetTransform().LossyScale());
}

bool Collider::ChildPlacementChanged(const RigidBody& inBody) const {
    if (m_shapeDirty) return true;
    Vec3 position, scale;
    Quat rotation;
    RelativePlacement(inBody, position, rotation, scale);
    return position != m_placedPosition || rotation != m_placedRotation || scale != m_placedScale;
}

void Collider::PlaceAsChild(const RigidBody& inBody) {
    RelativePlacement(inBody, m_placedPosition, m_placedRotation, m_placedScale);
    // m_placedScale is already absolute here, so it compares directly with m_shapeScale.
    if (m_shapeDirty || !m_shape || m_placedScale != m_shapeScale) RebuildShape(m_placedScale);
}

void Collider::ShapeWorldPlacement(Vec3& outPosition, Quat& outRotation) const {
    if (m_mode == Mode::Standalone) {
        const btTransform& t = m_object->getWorldTransform();
        outPosition = ToGlm(t.getOrigin());
        outRotation = ToGlm(t.getRotation());
        return;
    }
    // An attached collider without a child index yet has no place in the body's shape and falls
    // through to its object's transform.
    if (m_mode == Mode::Child && m_childIndex >= 0) {
        const btTransform& bodyPlacement = m_body->m_body->getWorldTransform();
        // A direct shape sits exactly at the body's placement; in a compound the child's offset is
        // applied first, then the body's placement.
        const btTransform t =
            m_body->m_direct ? bodyPlacement : bodyPlacement * m_body->m_compound->getChildTransform(m_childIndex);
        outPosition = ToGlm(t.getOrigin());
        outRotation = ToGlm(t.getRotation());
        return;
    }
    const Transform& transform = GetTransform();
    outRotation = transform.Rotation();
    outPosition = transform.Position() + outRotation * (m_settings.centre * transform.LossyScale());
}

Vec3 Collider::ClosestPoint(const Vec3& inWorldPoint) const {
    Vec3 position;
    Quat rotation;
    ShapeWorldPlacement(position, rotation);
    // Only position and rotation are undone, as the shape's dimensions already include the scale.
    const Vec3 local = glm::inverse(rotation) * (inWorldPoint - position);
    return position + rotation * ClosestLocalPoint(local);
}

} // namespace lj
