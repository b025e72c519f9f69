/*
 * Joins one Bullet rigid body to one scene object and keeps the two at the same placement.
 * Attached colliders are turned by Rebuild into a single Bullet shape with a centre of mass, and
 * the body is in the world only between Enter and Leave. Sync carries moves of the object into
 * Bullet, WriteBack carries the simulated result back, and both record the last placement agreed
 * on in m_placedPosition and m_placedRotation. Bullet's origin is the centre of mass, so each
 * crossing adds or subtracts the rotated m_centreOfMass. OnCreate must find the world first,
 * because Enter does nothing without one.
 */
#include "RigidBody.h"

#include "BulletMath.h"
#include "Collider.h"
#include "CollisionGroups.h"
#include "PhysicsWorld.h"
#include "core/Log.h"
#include "core/Scene.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace lj {

namespace groups = collision_groups;

namespace {
bool IsFinite(const Vec3& inV) { return std::isfinite(inV.x) && std::isfinite(inV.y) && std::isfinite(inV.z); }
bool IsFinite(const Quat& inQ) {
    return std::isfinite(inQ.x) && std::isfinite(inQ.y) && std::isfinite(inQ.z) && std::isfinite(inQ.w);
}
} // namespace

RigidBody::RigidBody() { CreateBulletBody(); }

RigidBody::RigidBody(const RigidBody& inOther) : ComponentOf(inOther), m_settings(inOther.m_settings) {
    // Runtime members keep their defaults, so the copy owns a new Bullet body with no world and no
    // colliders.
    CreateBulletBody();
}

void RigidBody::CreateBulletBody() {
    // No child tree: a body has a handful of colliders, and queries over a tree would allocate.
    m_compound = std::make_unique<btCompoundShape>(false, 0);
    // The motion state is null: placements go in through PlaceFromObject and come out through
    // WriteBack. The mass here is provisional until ApplyMass below.
    btRigidBody::btRigidBodyConstructionInfo info(m_settings.mass, nullptr, m_compound.get());
    m_body = std::make_unique<btRigidBody>(info);
    m_body->setUserPointer(this);
    m_body->setUserIndex(groups::kOwnerBody);
    // A game has a few bodies; sleeping would leave one floating when the ledge under it goes away.
    m_body->forceActivationState(DISABLE_DEACTIVATION);
    m_solids.reserve(4);
    ApplyMass();
    // m_world is still null here, so this sets the default pull; OnCreate repeats it with the
    // world's own gravity.
    ApplyGravity();
    SetFreezeRotation(m_settings.frozen.x, m_settings.frozen.y, m_settings.frozen.z);
}

RigidBody::~RigidBody() {
    // Objects around may already be half torn down (the scene's own destruction): touch only Bullet.
    if (m_world != nullptr) {
        RemoveFromWorld();
        std::vector<Collider*> triggers;
        // Swapped out first, so that nothing ForgetBody does to m_triggers can disturb the loop.
        triggers.swap(m_triggers);
        for (Collider* trigger : triggers) trigger->ForgetBody();
        for (Collider* solid : m_solids) solid->ForgetBody();
        m_solids.clear();
        m_world->Unregister(*this);
    }
}

// --- settings ---

void RigidBody::SetMass(float inMass) {
    if (!std::isfinite(inMass) || inMass <= 0.0f) {
        Log::Warning("rigid body on \"{}\": mass {} must be above 0, keeping {}", Owner().Name(), inMass,
                     m_settings.mass);
        return;
    }
    // A kinematic body stores the new mass too, but Bullet receives it only when the body turns
    // dynamic again.
    m_settings.mass = inMass;
    ApplyMass();
}

// Hands Bullet the mass and inertia for the current role. Inertia comes from the shape in use, the
// direct one or the compound. Without colliders it stays zero, which Bullet takes as no turning in
// response to torque.
void RigidBody::ApplyMass() {
    if (m_settings.kinematic) {
        m_body->setMassProps(0.0f, btVector3(0, 0, 0));
        // Mass 0 marks a body static; a kinematic one must stay with the moving bodies.
        m_body->setCollisionFlags((m_body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        btVector3 inertia(0, 0, 0);
        if (m_direct)
            m_body->getCollisionShape()->calculateLocalInertia(m_settings.mass, inertia);
        else if (m_compound->getNumChildShapes() > 0)
            m_compound->calculateLocalInertia(m_settings.mass, inertia);
        m_body->setCollisionFlags(m_body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // A mass above 0 also makes Bullet drop the static flag, so only the kinematic flag needs
        // clearing by hand.
        m_body->setMassProps(m_settings.mass, inertia);
    }
    m_body->updateInertiaTensor();
    // Bullet stores gravity as a force worked out from the mass at the time of the call, so it
    // must be set again after each mass change: 9.81 on 2 kg is a force of 19.62.
    ApplyGravity();
}

void RigidBody::ApplyGravity() {
    const Vec3 gravity = m_world != nullptr ? m_world->Gravity() : Vec3(0.0f, -9.81f, 0.0f);
    if (m_settings.useGravity) {
        m_body->setFlags(m_body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        m_body->setGravity(ToBt(gravity));
    } else {
        // The flag matters as well as the zero vector: Bullet gives its world's gravity to a body
        // being added unless this flag is set.
        m_body->setFlags(m_body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        m_body->setGravity(btVector3(0, 0, 0));
    }
}

void RigidBody::SetUseGravity(bool inUseGravity) {
    m_settings.useGravity = inUseGravity;
    ApplyGravity();
}

void RigidBody::SetFreezeRotation(bool inX, bool inY, bool inZ) {
    m_settings.frozen = glm::bvec3(inX, inY, inZ);
    // Freezing x and z gives the factor (0, 1, 0), which turns a spin of (2, 3, 4) into (0, 3, 0).
    const btVector3 factor(inX ? 0.0f : 1.0f, inY ? 0.0f : 1.0f, inZ ? 0.0f : 1.0f);
    m_body->setAngularFactor(factor);
    // The factor only scales later torque and impulses, so spin already present about a frozen
    // axis has to be removed here.
    m_body->setAngularVelocity(m_body->getAngularVelocity() * factor);
}

void RigidBody::SetKinematic(bool inKinematic) {
    // Setting the same role again must not stop a moving body, as a real switch does below.
    if (inKinematic == m_settings.kinematic) return;
    // Bullet keeps a body's role from when it was added: take it out, change it, put it back.
    const bool wasIn = m_inWorld;
    if (wasIn) RemoveFromWorld();
    m_settings.kinematic = inKinematic;
    m_body->setLinearVelocity(btVector3(0, 0, 0));
    m_body->setAngularVelocity(btVector3(0, 0, 0));
    m_body->clearForces();
    // Must come before AddToWorld, so that the body is added with the flags and mass that match
    // its new Group().
    ApplyMass();
    if (wasIn) {
        PlaceFromObject();
        AddToWorld();
    }
}

int RigidBody::Group() const { return m_settings.kinematic ? groups::kKinematic : groups::kDynamic; }

// Returns inFinite, so that callers can use it directly as a guard. One flag serves every kind of
// value: after a bad velocity has been logged, a bad force is dropped silently.
bool RigidBody::CheckFinite(bool inFinite, const char* inWhat) {
    if (inFinite) return true;
    if (!m_warnedBadValue) {
        m_warnedBadValue = true;
        Log::Warning("rigid body on \"{}\": ignored a {} that is not finite", Owner().Name(), inWhat);
    }
    return false;
}

// --- motion ---

Vec3 RigidBody::Velocity() const { return ToGlm(m_body->getLinearVelocity()); }

void RigidBody::SetVelocity(const Vec3& inVelocity) {
    // The kinematic test comes first, so a kinematic body neither checks the value nor uses up the
    // single warning.
    if (m_settings.kinematic || !CheckFinite(IsFinite(inVelocity), "velocity")) return;
    m_body->setLinearVelocity(ToBt(inVelocity));
}

Vec3 RigidBody::AngularVelocityRadians() const { return ToGlm(m_body->getAngularVelocity()); }

void RigidBody::SetAngularVelocityRadians(const Vec3& inVelocity) {
    if (m_settings.kinematic || !CheckFinite(IsFinite(inVelocity), "angular velocity")) return;
    // Multiplying by the angular factor zeroes the frozen axes, which Bullet's setter would
    // otherwise accept as given.
    m_body->setAngularVelocity(ToBt(inVelocity) * m_body->getAngularFactor());
}

void RigidBody::AddForce(const Vec3& inForce) {
    if (!m_inWorld || m_settings.kinematic || !CheckFinite(IsFinite(inForce), "force")) return;
    // Bullet sums these until the forces are cleared, so several calls before a step add up. A
    // central force causes no spin.
    m_body->applyCentralForce(ToBt(inForce));
}

void RigidBody::AddAcceleration(const Vec3& inAcceleration) {
    if (!m_inWorld || m_settings.kinematic || !CheckFinite(IsFinite(inAcceleration), "acceleration")) return;
    // Bullet divides the force by the mass again: an acceleration of 3 on 2 kg is a force of 6 and
    // yields 3.
    m_body->applyCentralForce(ToBt(inAcceleration * m_settings.mass));
}

void RigidBody::AddImpulse(const Vec3& inImpulse) {
    if (!m_inWorld || m_settings.kinematic || !CheckFinite(IsFinite(inImpulse), "impulse")) return;
    m_body->applyCentralImpulse(ToBt(inImpulse));
}

void RigidBody::AddExplosionForce(float inForce, const Vec3& inCentre, float inRadius, float inUpwardsModifier) {
    if (!m_inWorld || m_settings.kinematic) return;
    // This check has its own warning, which is logged on each bad call and leaves the CheckFinite
    // flag untouched.
    if (!std::isfinite(inForce) || !std::isfinite(inRadius) || !std::isfinite(inUpwardsModifier) || inRadius < 0.0f ||
        !IsFinite(inCentre)) {
        Log::Warning("rigid body on \"{}\": explosion ignored: force {}, radius {} and lift {} must be finite, the "
                     "radius 0 or more, the centre finite",
                     Owner().Name(), inForce, inRadius, inUpwardsModifier);
        return;
    }
    const Vec3 centreOfMass = CentreOfMass();
    // Starts from the centre of mass, so a body without colliders still has a distance; the
    // colliders can only bring it nearer.
    float distance = glm::length(centreOfMass - inCentre);
    for (const Collider* solid : m_solids)
        distance = std::min(distance, glm::length(solid->ClosestPoint(inCentre) - inCentre));
    if (inRadius > 0.0f && distance > inRadius) return;
    // With force 10, radius 4 and distance 1 the strength is 10 * (1 - 1/4) = 7.5. Radius 0 takes
    // the other branch, which avoids dividing by it.
    const float strength = inRadius > 0.0f ? inForce * (1.0f - distance / inRadius) : inForce;
    // Only the direction uses the lowered centre; distance and strength do not. A blast at the
    // origin with modifier 2 pushes a body centred at (2, 0, 0) along (2, 2, 0), that is 45
    // degrees upwards.
    Vec3 direction = centreOfMass - (inCentre - Vec3(0.0f, inUpwardsModifier, 0.0f));
    const float length = glm::length(direction);
    // With the lowered centre on the centre of mass there is no direction to normalise, so the
    // push goes straight up.
    direction = length > 1e-6f ? direction / length : Vec3(0.0f, 1.0f, 0.0f);
    m_body->applyCentralImpulse(ToBt(direction * strength));
}

void RigidBody::Teleport(const Vec3& inPosition, const Quat& inRotation, TeleportVelocity inVelocity) {
    if (!CheckFinite(IsFinite(inPosition) && IsFinite(inRotation), "teleport placement")) return;
    GetTransform().SetPositionAndRotation(inPosition, glm::normalize(inRotation));
    if (inVelocity == TeleportVelocity::Clear) {
        m_body->setLinearVelocity(btVector3(0, 0, 0));
        m_body->setAngularVelocity(btVector3(0, 0, 0));
    }
    // Outside the world moving the object is enough: Enter rebuilds the body from it.
    if (!m_inWorld) return;
    // Sync sees that the object differs from the recorded placement and moves the body now instead
    // of at the next step. Triggers are separate Bullet objects, so they need their own call.
    Sync();
    SyncTriggers();
}

Vec3 RigidBody::CentreOfMass() const {
    // In the world Bullet's origin already is the centre of mass. An object moved by game code
    // shows up here only after the next Sync.
    if (m_inWorld) return ToGlm(m_body->getWorldTransform().getOrigin());
    const Transform& transform = GetTransform();
    return transform.Position() + transform.Rotation() * m_centreOfMass;
}

// --- lifecycle ---

void RigidBody::OnCreate() {
    m_world = GetScene().Service<PhysicsWorld>();
    if (m_world == nullptr) {
        Log::Warning("rigid body on \"{}\" has no physics world: set the scene's PhysicsWorld service before "
                     "showing objects; it will not move",
                     Owner().Name());
        return;
    }
    m_world->Register(*this);
    // Replaces the default gravity set during construction, now that the world is known.
    ApplyGravity();
}

void RigidBody::OnShow() { Enter(); }

void RigidBody::OnHide() { Leave(); }

void RigidBody::Enter() {
    if (m_world == nullptr || m_inWorld) return;
    // The shape, mass and placement must be current before the body is added.
    Rebuild();
    AddToWorld();
    // Colliders that were shown before this body existed stand alone or in a farther body: take them.
    m_scratch.clear();
    Owner().GetComponentsInChildren(m_scratch);
    for (Collider* collider : m_scratch) {
        if (!collider->IsInWorld() || collider->m_body == this) continue;
        // The nearest body above this collider is another one, nested between the two, and it
        // keeps the collider.
        if (collider->Owner().GetComponentInParent<RigidBody>() != this) continue;
        collider->Leave();
        collider->Refresh();
    }
}

void RigidBody::Leave() {
    if (!m_inWorld) return;
    RemoveFromWorld();
    m_body->setLinearVelocity(btVector3(0, 0, 0));
    m_body->setAngularVelocity(btVector3(0, 0, 0));
    // Forces still waiting for a step would otherwise act when the body is shown again.
    m_body->clearForces();
}

// Cuts all ties to the world and the colliders. m_world is cleared last because RemoveFromWorld
// uses it; from then on Enter does nothing.
void RigidBody::ForgetWorld() {
    RemoveFromWorld();
    // In direct mode the body points at a shape the collider owns, so it goes back to its own
    // compound before the colliders are forgotten.
    m_body->setCollisionShape(m_compound.get());
    m_direct = false;
    while (m_compound->getNumChildShapes() > 0)
        m_compound->removeChildShapeByIndex(m_compound->getNumChildShapes() - 1);
    m_solids.clear();
    m_triggers.clear();
    m_world = nullptr;
}

void RigidBody::AddToWorld() {
    if (m_inWorld || m_world == nullptr) return;
    // Group() is read at this moment, so a change of role needs a removal and a new add.
    m_world->AddBody(*m_body, Group());
    m_inWorld = true;
}

void RigidBody::RemoveFromWorld() {
    if (!m_inWorld) return;
    // m_inWorld is true only while m_world is set, so no null check is needed here.
    m_world->RemoveBody(*m_body);
    m_inWorld = false;
}

// --- shape ---

void RigidBody::Attach(Collider& inCollider) {
    m_solids.push_back(&inCollider);
    ShapeChanged();
}

void RigidBody::Detach(Collider& inCollider) {
    std::erase(m_solids, &inCollider);
    ShapeChanged();
}

void RigidBody::DetachQuietly(Collider& inCollider) {
    std::erase(m_solids, &inCollider);
    // In direct mode the compound is already empty and this removes nothing. The collider's shape
    // must still exist at this point.
    m_compound->removeChildShape(inCollider.m_shape.get());
    if (m_direct) {
        // The body used that very shape: give it the (empty) compound, out of the world and back so
        // that no pair keeps an algorithm made for the old shape.
        const bool wasIn = m_inWorld;
        RemoveFromWorld();
        m_body->setCollisionShape(m_compound.get());
        m_direct = false;
        if (wasIn) AddToWorld();
    }
    // Child indices moved: map them again at the next rebuild, and until then trust none.
    for (Collider* solid : m_solids) solid->m_childIndex = -1;
    // Sync sees the flag and rebuilds before the next step; until then ChildCollider returns null.
    m_shapeDirty = true;
}

void RigidBody::ShapeChanged() {
    m_shapeDirty = true;
    // Outside the world the flag is enough, since Enter rebuilds in any case.
    if (m_inWorld) Rebuild();
}

void RigidBody::Rebuild() {
    const bool wasIn = m_inWorld;
    // Out of the world while the shape changes, so that no pair keeps an algorithm made for the
    // old one.
    if (wasIn) RemoveFromWorld();
    while (m_compound->getNumChildShapes() > 0)
        m_compound->removeChildShapeByIndex(m_compound->getNumChildShapes() - 1);

    float totalVolume = 0.0f;
    Vec3 weighted(0.0f), plain(0.0f);
    for (Collider* solid : m_solids) {
        solid->PlaceAsChild(*this);
        const float volume = solid->Volume();
        totalVolume += volume;
        weighted += volume * solid->m_placedPosition;
        plain += solid->m_placedPosition;
    }
    // Volume 1 at x = 0 and volume 3 at x = 4 give a centre of 12 / 4 = 3. With no volume the
    // plain average is used, and with no colliders the object's origin.
    if (totalVolume > 0.0f)
        m_centreOfMass = weighted / totalVolume;
    else
        m_centreOfMass = m_solids.empty() ? Vec3(0.0f) : plain / static_cast<float>(m_solids.size());

    // One collider, not turned against the body (the character's capsule): the body uses its shape
    // directly. A compound would cost an allocation for every new pair it meets.
    m_direct = m_solids.size() == 1 && m_solids[0]->m_placedRotation == IdentityRotation();
    if (m_direct) {
        // The shape carries no offset of its own, so the body's origin must lie exactly on the
        // collider's centre, free of the rounding in the weighted division.
        m_centreOfMass = m_solids[0]->m_placedPosition;
        m_solids[0]->m_childIndex = 0;
        m_body->setCollisionShape(m_solids[0]->m_shape.get());
    } else {
        for (size_t i = 0; i < m_solids.size(); ++i) {
            Collider& solid = *m_solids[i];
            // Children are placed relative to the centre of mass: with the centre at x = 3, a
            // collider at x = 4 sits at 1.
            m_compound->addChildShape(ToBt(solid.m_placedPosition - m_centreOfMass, solid.m_placedRotation),
                                      solid.m_shape.get());
            // The child index equals the position in m_solids, and ChildCollider relies on that.
            solid.m_childIndex = static_cast<int>(i);
        }
        // Adding a child only grows the bounds and removing one by index leaves them as they were,
        // so they are computed afresh here.
        m_compound->recalculateLocalAabb();
        m_body->setCollisionShape(m_compound.get());
    }
    m_shapeDirty = false;
    // Inertia needs the new shape and PlaceFromObject the new centre of mass, so both run after
    // the branches above.
    ApplyMass();
    RefreshFriction();
    PlaceFromObject();
    if (wasIn) AddToWorld();
}

// A Bullet body has one friction value, so the most slippery collider decides: 0.6 and 0.2 give
// 0.2. Without colliders it is 0.5.
void RigidBody::RefreshFriction() {
    float friction = m_solids.empty() ? 0.5f : m_solids.front()->Friction();
    for (const Collider* solid : m_solids) friction = std::min(friction, solid->Friction());
    m_body->setFriction(friction);
}

Collider* RigidBody::ChildCollider(int inIndex) const {
    // After DetachQuietly the indices in Bullet and in m_solids may disagree, so a null is
    // returned rather than the wrong collider.
    if (m_shapeDirty) return nullptr;
    if (m_direct) return m_solids.front();
    if (inIndex < 0 || inIndex >= static_cast<int>(m_solids.size())) return nullptr;
    return m_solids[static_cast<size_t>(inIndex)];
}

// --- following the object ---

void RigidBody::PlaceFromObject() {
    const Transform& transform = GetTransform();
    // Recorded so that Sync can tell a later move by game code from the placement set here.
    m_placedPosition = transform.Position();
    m_placedRotation = transform.Rotation();
    // An unrotated object at (5, 0, 0) with its centre of mass at (0, 1, 0) puts Bullet's origin
    // at (5, 1, 0).
    const btTransform placement = ToBt(m_placedPosition + m_placedRotation * m_centreOfMass, m_placedRotation);
    m_body->setWorldTransform(placement);
    // Same placement as the last one: a moved kinematic body teleports instead of sweeping.
    m_body->setInterpolationWorldTransform(placement);
    m_body->updateInertiaTensor();
    // Refreshes the broadphase bounds at once, so that queries before the next step find the body
    // in its new place.
    if (m_inWorld) m_world->UpdateAabb(*m_body);
}

void RigidBody::Sync() {
    if (!m_inWorld) return;
    bool reshape = m_shapeDirty;
    for (size_t i = 0; i < m_solids.size() && !reshape; ++i) reshape = m_solids[i]->ChildPlacementChanged(*this);
    if (reshape) {
        Rebuild();
        // Rebuild has already placed the body from the object.
        return;
    }
    const Transform& transform = GetTransform();
    // Exact comparison is intended: WriteBack records what the transform returns, so an untouched
    // object matches and the simulated state is left alone.
    if (transform.Position() != m_placedPosition || transform.Rotation() != m_placedRotation) PlaceFromObject();
}

void RigidBody::WriteBack() {
    // A kinematic body is driven by its object, so there is nothing to write back.
    if (!m_inWorld || m_settings.kinematic) return;
    const btTransform& placement = m_body->getWorldTransform();
    Transform& transform = GetTransform();
    if (glm::all(m_settings.frozen)) {
        // Physics cannot turn it: keep the object's own rotation bit for bit.
        const Quat rotation = transform.Rotation();
        // Reverses PlaceFromObject: origin (5, 1, 0) less the offset (0, 1, 0) gives (5, 0, 0).
        transform.SetPosition(ToGlm(placement.getOrigin()) - rotation * m_centreOfMass);
    } else {
        const Quat rotation = glm::normalize(ToGlm(placement.getRotation()));
        transform.SetPositionAndRotation(ToGlm(placement.getOrigin()) - rotation * m_centreOfMass, rotation);
    }
    // Read back from the transform instead of reusing the values above: if storing them rounds
    // anything, Sync would otherwise mistake the difference for a move.
    m_placedPosition = transform.Position();
    m_placedRotation = transform.Rotation();
}

void RigidBody::SyncTriggers() {
    for (Collider* trigger : m_triggers) trigger->SyncStandalone();
}

} // namespace lj
