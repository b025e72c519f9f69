/*
 * Derives world placement from local values by walking up the parent chain on each read, and turns
 * world values back into local ones on write. With no cached world values, a setter only stores
 * its local value and calls Changed, which walks down to the listeners through children marked
 * m_heard. SetParent joins the two: it reads the world placement, relinks through AttachRaw,
 * writes the placement back if asked, and then has the object refresh its active state.
 */
#include "Transform.h"

#include "SceneObject.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace lj {

Mat4 Transform::LocalMatrix() const {
    // A point is scaled first, then turned, then moved. With scale 2 and position (5, 0, 0), the
    // point (1, 0, 0) lands at (7, 0, 0); moving first would give 12.
    Mat4 m = glm::translate(Mat4(1.0f), m_localPosition);
    m *= glm::mat4_cast(m_localRotation);
    return glm::scale(m, m_localScale);
}

Mat4 Transform::LocalToWorld() const {
    return m_parent != nullptr ? m_parent->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

Vec3 Transform::Position() const {
    return m_parent != nullptr ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

Quat Transform::Rotation() const {
    return m_parent != nullptr ? m_parent->Rotation() * m_localRotation : m_localRotation;
}

Vec3 Transform::LossyScale() const {
    return m_parent != nullptr ? m_parent->LossyScale() * m_localScale : m_localScale;
}

Vec3 Transform::TransformPoint(const Vec3& inLocalPoint) const {
    // Scale, turn and move at each level up: what LocalToWorld's matrices do, without building them.
    const Vec3 inParent = m_localPosition + m_localRotation * (m_localScale * inLocalPoint);
    return m_parent != nullptr ? m_parent->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(const Vec3& inWorldPoint) const {
    // The 1.0f in w makes the translation count. No scale in the chain may be zero, as the matrix
    // then has no inverse.
    return Vec3(glm::inverse(LocalToWorld()) * Vec4(inWorldPoint, 1.0f));
}

void Transform::SetPosition(const Vec3& inWorldPosition) {
    m_localPosition = m_parent != nullptr ? m_parent->InverseTransformPoint(inWorldPosition) : inWorldPosition;
    Changed();
}

void Transform::SetRotation(const Quat& inWorldRotation) {
    // World is parent times local, so the parent's inverse goes on the left. About one axis, a
    // parent at 30 degrees and a wanted 90 give a local 60. Normalizing keeps rounding errors from
    // building up.
    m_localRotation =
        m_parent != nullptr ? glm::normalize(glm::inverse(m_parent->Rotation()) * inWorldRotation) : inWorldRotation;
    Changed();
}

void Transform::SetPositionAndRotation(const Vec3& inWorldPosition, const Quat& inWorldRotation) {
    SetPosition(inWorldPosition);
    SetRotation(inWorldRotation);
}

bool Transform::IsChildOf(const Transform& inAncestor) const {
    // Starts at the parent, so a transform is not a child of itself; SetParent tests that case
    // separately.
    for (const Transform* t = m_parent; t != nullptr; t = t->m_parent)
        if (t == &inAncestor) return true;
    return false;
}

// Changes the links only: local values stay, and neither loops nor the active state are looked at,
// which SetParent does around it.
void Transform::AttachRaw(Transform* inParent) {
    if (m_parent != nullptr) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_parent = inParent;
    if (m_parent != nullptr) m_parent->m_children.push_back(this);
    // The new parents must carry the mark too, or a change in them would not walk down to the
    // listeners here.
    if (m_heard && m_parent != nullptr) m_parent->MarkHeardUpwards();
    Changed();
}

void Transform::AddListener(TransformListener& inListener) {
    // The link lives in the listener itself, so adding allocates nothing, but adding one that is
    // already linked would overwrite its place in the list.
    inListener.m_nextListener = m_listeners;
    m_listeners = &inListener;
    MarkHeardUpwards();
}

void Transform::MarkHeardUpwards() {
    // Can stop at the first marked transform, because everything above a marked one is marked as
    // well; AttachRaw keeps that true for new parents.
    for (Transform* t = this; t != nullptr && !t->m_heard; t = t->m_parent) t->m_heard = true;
}

void Transform::RemoveListener(TransformListener& inListener) {
    // link is the address of the pointer that leads to the current listener, so the head of the
    // list needs no case of its own. A listener not found here changes nothing.
    for (TransformListener** link = &m_listeners; *link != nullptr; link = &(*link)->m_nextListener) {
        if (*link != &inListener) continue;
        *link = inListener.m_nextListener;
        inListener.m_nextListener = nullptr;
        return;
    }
}

void Transform::NotifyListeners() const {
    for (TransformListener* listener = m_listeners; listener != nullptr; listener = listener->m_nextListener)
        listener->OnTransformChanged();
    for (const Transform* child : m_children)
        if (child->m_heard) child->NotifyListeners();
}

void Transform::SetParent(Transform* inParent, bool inKeepWorld) {
    // Going under itself or one of its own descendants would close a loop that the walks up the
    // parents never leave.
    if (inParent == m_parent || inParent == this || (inParent != nullptr && inParent->IsChildOf(*this))) return;
    // Read before AttachRaw, while the old parent still defines them.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();
    AttachRaw(inParent);
    if (inKeepWorld) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vec3 parentScale = m_parent != nullptr ? m_parent->LossyScale() : Vec3(1.0f);
        // World scale 6 under a parent of scale 2 becomes a local 3. An axis where the parent's
        // scale is zero takes the world value instead of dividing by it.
        m_localScale = Vec3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                            parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y,
                            parentScale.z != 0.0f ? worldScale.z / parentScale.z : worldScale.z);
        Changed();
    }
    // Comes last because it may run component hooks, which then see the final parent and
    // placement.
    m_object.RefreshActiveInScene();
}

} // namespace lj
