/*
 * Uses the user index on a Bullet object as a tag for the type behind its user pointer, and casts
 * by it; an object with another tag yields nullptr.
 */
#include "CollisionOwner.h"

#include "Collider.h"
#include "CollisionGroups.h"
#include "RigidBody.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace lj {

Collider* CollisionOwner::ColliderOf(const btCollisionObject& inObject, int inChildIndex) {
    switch (inObject.getUserIndex()) {
    case collision_groups::kOwnerCollider:
        return static_cast<Collider*>(inObject.getUserPointer());
    case collision_groups::kOwnerBody:
        // A body's shape holds several colliders, so the child index decides which one; the
        // standalone case above ignores it.
        return static_cast<RigidBody*>(inObject.getUserPointer())->ChildCollider(inChildIndex);
    default:
        return nullptr;
    }
}

RigidBody* CollisionOwner::BodyOf(const btCollisionObject& inObject) {
    switch (inObject.getUserIndex()) {
    case collision_groups::kOwnerCollider:
        return static_cast<Collider*>(inObject.getUserPointer())->AttachedBody();
    case collision_groups::kOwnerBody:
        return static_cast<RigidBody*>(inObject.getUserPointer());
    default:
        return nullptr;
    }
}

} // namespace lj
