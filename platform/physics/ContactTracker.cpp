/*
 * Turns the contact points Bullet holds after a step into begin, stay and trigger hooks. Gather
 * builds m_pairs, one entry per pair of colliders with the lower world id first, sorted by key.
 * Dispatch then walks it beside the sorted keys of the step before to tell new pairs from
 * continuing ones, so Gather has to run first. Between steps the comparison rests on ids in
 * m_previous, not on pointers, so a collider that has gone is not read through it.
 */
#include "ContactTracker.h"

#include "BulletMath.h"
#include "Collider.h"
#include "CollisionOwner.h"
#include "RigidBody.h"
#include "core/SceneObject.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace lj {

ContactTracker::ContactTracker() {
    m_pairs.reserve(256);
    m_previous.reserve(256);
    m_next.reserve(256);
}

// With no previous keys left, whatever touches at the next Dispatch counts as a begin.
void ContactTracker::Clear() {
    m_pairs.clear();
    m_previous.clear();
    m_next.clear();
}

void ContactTracker::Gather(btDispatcher& inDispatcher) {
    m_pairs.clear();
    const int manifolds = inDispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold& manifold = *inDispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject& object0 = *manifold.getBody0();
        const btCollisionObject& object1 = *manifold.getBody1();
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            Collider* c0 = CollisionOwner::ColliderOf(object0, point.m_index0);
            Collider* c1 = CollisionOwner::ColliderOf(object1, point.m_index1);
            if (c0 == nullptr || c1 == nullptr || c0 == c1) continue;
            const bool trigger = c0->IsTrigger() || c1->IsTrigger();
            // The distance is positive across a gap, and Bullet keeps points for shapes that are
            // close but apart. A gap of 0.006 counts for two solid colliders but not when one is a
            // trigger.
            if (point.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;

            // Bullet's normal lies on object1 and points to object0.
            const bool swap = c1->m_worldId < c0->m_worldId;
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            // The stored normal has to point from b to a. If object0 has id 7 and object1 id 3, a
            // is object1 and Bullet's normal runs from a to b, so it is negated.
            const Vec3 normal = swap ? -ToGlm(point.m_normalWorldOnB) : ToGlm(point.m_normalWorldOnB);
            const Vec3 where = 0.5f * (ToGlm(point.getPositionWorldOnA()) + ToGlm(point.getPositionWorldOnB()));

            // Comparing with the last entry is enough for points that come in a row; a pair that
            // turns up again later gets a second entry, folded in after the sort.
            if (m_pairs.empty() || m_pairs.back().a != a || m_pairs.back().b != b) {
                Pair& pair = m_pairs.emplace_back();
                pair.key = {a->m_worldId, b->m_worldId};
                pair.a = a;
                pair.b = b;
                pair.trigger = trigger;
            }
            Pair& pair = m_pairs.back();
            if (pair.pointCount < Contact::kMaxPoints)
                pair.points[pair.pointCount++] = {where, normal, point.getDistance()};
        }
    }

    std::sort(m_pairs.begin(), m_pairs.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    // A pair may come from several manifolds (a compound against a compound): fold them together.
    size_t kept = 0;
    // Sorting has put equal keys side by side, so one pass compacts in place. Keys (1,2), (1,2),
    // (1,5) end as two entries: the second joins the first and the third moves to index 1. Points
    // beyond kMaxPoints are dropped.
    for (size_t i = 0; i < m_pairs.size(); ++i) {
        if (kept > 0 && m_pairs[kept - 1].key == m_pairs[i].key) {
            Pair& into = m_pairs[kept - 1];
            for (int p = 0; p < m_pairs[i].pointCount && into.pointCount < Contact::kMaxPoints; ++p)
                into.points[into.pointCount++] = m_pairs[i].points[p];
            continue;
        }
        if (kept != i) m_pairs[kept] = m_pairs[i];
        ++kept;
    }
    m_pairs.resize(kept);
}

// The id is compared as well, so a collider whose world id has changed since Gather counts as gone
// even if it is in the world now.
bool ContactTracker::StillThere(const Collider& inCollider, uint32_t inId) {
    return inCollider.IsInWorld() && inCollider.m_worldId == inId;
}

Contact ContactTracker::MakeContact(const Pair& inPair, bool inForA) {
    Contact contact;
    contact.own = inForA ? inPair.a : inPair.b;
    contact.other = inForA ? inPair.b : inPair.a;
    contact.otherBody = contact.other->AttachedBody();
    contact.pointCount = inPair.pointCount;
    Vec3 sum(0.0f);
    for (int p = 0; p < inPair.pointCount; ++p) {
        ContactPoint point = inPair.points[p];
        // Stored normals point towards a, so b's view needs them reversed.
        if (!inForA) point.normal = -point.normal;
        contact.points[static_cast<size_t>(p)] = point;
        sum += point.normal;
    }
    const float length = glm::length(sum);
    // Opposed normals such as (1,0,0) and (-1,0,0) cancel out, and dividing by that length would
    // give no usable direction; the first point's normal stands in.
    contact.normal = length > 1e-6f ? sum / length : (contact.pointCount > 0 ? contact.points[0].normal : Vec3(0.0f));
    return contact;
}

namespace {

// Calls inCall on every running component of inObject that overrides the hook. A hook may add
// components (walk by index) or hide the object (each call checks IsRunning).
template <class Call>
void CallHooks(SceneObject& inObject, uint32_t inHook, Call&& inCall) {
    const auto& components = inObject.Components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component& component = *components[i];
        if ((component.Hooks() & inHook) != 0 && component.IsRunning()) inCall(component);
    }
}

template <class Call>
void CallHooksOf(Collider& inOwn, uint32_t inHook, Call&& inCall) {
    // Read the body first: the collider may leave the world inside the first call.
    RigidBody* body = inOwn.AttachedBody();
    SceneObject& object = inOwn.Owner();
    CallHooks(object, inHook, inCall);
    // A collider on the body's own object is skipped here, or its components would hear the same
    // hook twice.
    if (body != nullptr && &body->Owner() != &object) CallHooks(body->Owner(), inHook, inCall);
}

} // namespace

void ContactTracker::DeliverTrigger(Collider& inOwn, Collider& inOther) {
    CallHooksOf(inOwn, Hook_TriggerBegin, [&](Component& c) { c.OnTriggerBegin(inOther); });
}

void ContactTracker::DeliverContact(Collider& inOwn, const Contact& inContact, bool inBegin) {
    if (inBegin)
        CallHooksOf(inOwn, Hook_ContactBegin, [&](Component& c) { c.OnContactBegin(inContact); });
    else
        CallHooksOf(inOwn, Hook_ContactStay, [&](Component& c) { c.OnContactStay(inContact); });
}

// Hooks run while m_pairs is being walked, so neither Gather nor Clear may be called from inside
// one.
void ContactTracker::Dispatch() {
    m_next.clear();
    size_t previous = 0;
    for (const Pair& pair : m_pairs) {
        while (previous < m_previous.size() && m_previous[previous] < pair.key) ++previous;
        // Both lists are sorted, so the index just moves forward. With (1,2), (1,4) before and
        // (1,3), (1,4) now, (1,3) stops at (1,4) and begins, then (1,4) matches and stays.
        const bool begin = previous >= m_previous.size() || !(m_previous[previous] == pair.key);
        // Recorded before the checks below, so a trigger overlap that goes on is known next step
        // and does not begin again.
        m_next.push_back(pair.key);
        // An earlier pair's hook may have hidden either side (a coin already collected): then this
        // pair is over. Within a pair both sides hear of it, whatever the first side's hook did.
        if (!StillThere(*pair.a, pair.key.a) || !StillThere(*pair.b, pair.key.b)) continue;
        if (pair.trigger) {
            if (!begin) continue;
            DeliverTrigger(*pair.a, *pair.b);
            DeliverTrigger(*pair.b, *pair.a);
            continue;
        }
        // Both views are built before any hook runs, because MakeContact reads the attached body
        // and the first side's hook may change it.
        const Contact forA = MakeContact(pair, true);
        const Contact forB = MakeContact(pair, false);
        DeliverContact(*pair.a, forA, begin);
        DeliverContact(*pair.b, forB, begin);
    }
    m_previous.swap(m_next);
}

} // namespace lj
