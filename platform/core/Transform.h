#pragma once

#include "Math.h"

#include <cstdint>
#include <vector>

namespace lj {

class SceneObject;

// Hears that a transform's world placement may have changed: one of its setters ran, a transform
// above it changed, or it got a new parent. Lets a service that mirrors placements (static physics
// shapes) spend nothing on what stands still. Called inside the change, on the main thread; it must
// not change transforms or listeners.
class TransformListener {
public:
    virtual void OnTransformChanged() = 0;

protected:
    TransformListener() = default;
    // A copy listens to nothing.
    TransformListener(const TransformListener&) {}
    TransformListener& operator=(const TransformListener&) { return *this; }
    ~TransformListener() = default;

private:
    friend class Transform;
    TransformListener* m_nextListener = nullptr;
};

// Placement of a scene object: local position, rotation and scale relative to its parent.
// World placement is derived on every read, so it is always current after any change above.
class Transform {
public:
    explicit Transform(SceneObject& inObject) : m_object(inObject) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return m_object; }

    const Vec3& LocalPosition() const { return m_localPosition; }
    const Quat& LocalRotation() const { return m_localRotation; }
    const Vec3& LocalScale() const { return m_localScale; }
    // Setting the value a transform already has changes nothing and tells nobody (a level build
    // sets scales that are already so).
    void SetLocalPosition(const Vec3& inPosition) {
        if (m_localPosition == inPosition) return;
        m_localPosition = inPosition;
        Changed();
    }
    void SetLocalRotation(const Quat& inRotation) {
        if (m_localRotation == inRotation) return;
        m_localRotation = inRotation;
        Changed();
    }
    void SetLocalScale(const Vec3& inScale) {
        if (m_localScale == inScale) return;
        m_localScale = inScale;
        Changed();
    }

    Vec3 Position() const;
    Quat Rotation() const;
    // Product of the scales up the chain; exact when no parent is rotated against a non-uniform scale.
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& inWorldPosition);
    void SetRotation(const Quat& inWorldRotation);
    void SetPositionAndRotation(const Vec3& inWorldPosition, const Quat& inWorldRotation);

    Vec3 Forward() const { return lj::Forward(Rotation()); }
    Vec3 Right() const { return lj::Right(Rotation()); }
    Vec3 Up() const { return lj::Up(Rotation()); }

    Mat4 LocalMatrix() const;
    Mat4 LocalToWorld() const;
    Vec3 TransformPoint(const Vec3& inLocalPoint) const;
    Vec3 InverseTransformPoint(const Vec3& inWorldPoint) const;
    Vec3 TransformDirection(const Vec3& inLocalDirection) const { return Rotation() * inLocalDirection; }

    Transform* Parent() const { return m_parent; }
    const std::vector<Transform*>& Children() const { return m_children; }
    // Moves this object under inParent (nullptr: a root). inKeepWorld keeps where it stands in the
    // world; otherwise its local values stay and it moves with its new parent.
    // Its active state in the scene follows the new parent at once.
    void SetParent(Transform* inParent, bool inKeepWorld = true);
    bool IsChildOf(const Transform& inAncestor) const;

    // inListener hears of every change to this transform or above it until it is removed. A
    // listener is on one transform at a time; remove it before it is destroyed. Removing touches
    // only this transform, so it is safe while the parents are being torn down.
    void AddListener(TransformListener& inListener);
    void RemoveListener(TransformListener& inListener);

private:
    friend class SceneObject;
    friend class Scene;
    void AttachRaw(Transform* inParent);
    void Changed() {
        if (m_heard) NotifyListeners();
    }
    void NotifyListeners() const;
    // Marks this transform and those above it as having a listener at or below them.
    void MarkHeardUpwards();

    SceneObject& m_object;
    Vec3 m_localPosition{0.0f};
    Quat m_localRotation = IdentityRotation();
    Vec3 m_localScale{1.0f};
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    TransformListener* m_listeners = nullptr;
    // This transform or one below it has had a listener, so a change here walks down to them.
    // Never cleared: removing a listener then needs no parent, and a stale mark costs one walk.
    bool m_heard = false;
};

} // namespace lj
