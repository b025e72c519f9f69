/*
 * Casts a ray by letting the broadphase propose objects and testing them one by one against a
 * shared result callback. Boxes are solved in their own frame by RayEntersBox, other shapes by
 * Bullet's rayTestSingle. Both measure a hit as a fraction from 0 at the start to 1 at the end, so
 * their hits can be compared through m_closestHitFraction.
 */
#include "ExactRay.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lj {

bool RayEntersBox(const btVector3& inFrom, const btVector3& inTo, const btVector3& inHalfExtents, btScalar& outFraction,
                  btVector3& outNormal) {
    const btVector3 delta = inTo - inFrom;
    // The ray is inside the box between the last of its three slab entries and the first exit.
    btScalar enter = -BT_LARGE_FLOAT;
    btScalar leave = BT_LARGE_FLOAT;
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar start = inFrom[axis];
        const btScalar half = inHalfExtents[axis];
        // Dividing by a delta this small would give huge or undefined fractions, so the axis is
        // settled by position alone.
        if (std::fabs(delta[axis]) < SIMD_EPSILON) {
            // Parallel to this pair of faces: inside the slab all along, or never.
            if (start < -half || start > half) return false;
            continue;
        }
        // From x = -3 to x = 1 with half extent 1, delta is 4: the slab is entered at 2/4 = 0.5
        // and left at 4/4 = 1. A ray going the other way gets the two reversed, hence the swap.
        btScalar slabIn = (-half - start) / delta[axis];
        btScalar slabOut = (half - start) / delta[axis];
        if (slabIn > slabOut) std::swap(slabIn, slabOut);
        if (slabIn > enter) {
            enter = slabIn;
            enterAxis = axis;
        }
        leave = std::min(leave, slabOut);
    }
    // A miss, a ray of no length, a start inside the box (or past it), or an end before it.
    if (enterAxis < 0 || enter > leave || enter < 0.0f || enter > 1.0f) return false;
    outFraction = enter;
    outNormal.setZero();
    // The face entered looks against the ray's travel: moving towards +x meets the -x face.
    outNormal[enterAxis] = delta[enterAxis] > 0.0f ? -1.0f : 1.0f;
    return true;
}

namespace {

// Keeps the ends both as points, for the box test, and as transforms, which rayTestSingle takes.
struct BroadphaseRay : public btBroadphaseRayCallback {
    BroadphaseRay(const btVector3& inFrom, const btVector3& inTo, btCollisionWorld::RayResultCallback& ioResult)
        : from(inFrom), to(inTo), result(ioResult) {
        fromPlacement.setIdentity();
        fromPlacement.setOrigin(inFrom);
        toPlacement.setIdentity();
        toPlacement.setOrigin(inTo);
        // What Bullet's tree walk reads: the inverse direction, its signs and the ray's length.
        const btVector3 direction = (inTo - inFrom).normalized();
        for (int axis = 0; axis < 3; ++axis) {
            m_rayDirectionInverse[axis] = direction[axis] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0.0f;
        }
        m_lambda_max = direction.dot(inTo - inFrom);
    }

    bool process(const btBroadphaseProxy* inProxy) override {
        // No hit can be nearer than fraction zero.
        if (result.m_closestHitFraction == 0.0f) return false;
        auto* object = static_cast<btCollisionObject*>(inProxy->m_clientObject);
        if (!result.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
            btCollisionWorld::rayTestSingle(fromPlacement, toPlacement, object, shape, object->getWorldTransform(),
                                            result);
            return true;
        }
        const btTransform& placement = object->getWorldTransform();
        const btVector3 halfExtents = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        btScalar fraction = 0.0f;
        btVector3 normal;
        // Moving and rotating both ends keeps fractions along the ray unchanged, so just the
        // normal has to be turned back to world space.
        if (!RayEntersBox(placement.invXform(from), placement.invXform(to), halfExtents, fraction, normal)) return true;
        // On a tie the hit already held stays.
        if (fraction >= result.m_closestHitFraction) return true;
        // The shape info is null for a box, so a callback must not rely on it; the true passed
        // below says the normal is already in world space.
        btCollisionWorld::LocalRayResult hit(object, nullptr, placement.getBasis() * normal, fraction);
        result.addSingleResult(hit, true);
        return true;
    }

    btVector3 from, to;
    btTransform fromPlacement, toPlacement;
    btCollisionWorld::RayResultCallback& result;
};

} // namespace

// The two ends must differ, as BroadphaseRay normalizes the vector between them.
void CastExactRay(const btCollisionWorld& inWorld, const btVector3& inFrom, const btVector3& inTo,
                  btCollisionWorld::RayResultCallback& ioResult) {
    BroadphaseRay ray(inFrom, inTo, ioResult);
    // The cast is needed because the broadphase's rayTest is not a const method.
    const_cast<btCollisionWorld&>(inWorld).getBroadphase()->rayTest(inFrom, inTo, ray);
}

} // namespace lj
