#pragma once

// From a Bullet collision object back to the components it stands for. Internal to the service.

class btCollisionObject;

namespace lj {

class Collider;
class RigidBody;

struct CollisionOwner {
    // The collider behind inObject; inChildIndex picks the child of a body's compound shape.
    // nullptr while a body's shape waits for its rebuild.
    static Collider* ColliderOf(const btCollisionObject& inObject, int inChildIndex);
    // The body inObject belongs to: the body itself, or the body of a trigger; else nullptr.
    static RigidBody* BodyOf(const btCollisionObject& inObject);
};

} // namespace lj
