// The slab test the world's rays use for boxes: exact, and in agreement with Bullet's convex caster.
#include "physics/ExactRay.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <gtest/gtest.h>

#include <random>

namespace {

// Bullet's answer for one box, cast the slow way.
struct BulletRay {
    bool hit = false;
    btScalar fraction = 1.0f;
    btVector3 normal{0, 0, 0};
};

BulletRay CastWithBullet(const btVector3& inFrom, const btVector3& inTo, btCollisionObject& ioBox) {
    btCollisionWorld::ClosestRayResultCallback result(inFrom, inTo);
    result.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    btTransform from, to;
    from.setIdentity();
    from.setOrigin(inFrom);
    to.setIdentity();
    to.setOrigin(inTo);
    btCollisionWorld::rayTestSingle(from, to, &ioBox, ioBox.getCollisionShape(), ioBox.getWorldTransform(), result);
    return {result.hasHit(), result.m_closestHitFraction, result.m_hitNormalWorld};
}

} // namespace

TEST(ExactRayTest, BoxesAreMetOnTheirFacesWhereBulletsCasterMeetsThem) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int hits = 0, misses = 0;
    for (int i = 0; i < 2000; ++i) {
        btBoxShape shape(btVector3(0.2f + 3.0f * std::fabs(unit(random)), 0.1f + std::fabs(unit(random)),
                                   0.2f + 3.0f * std::fabs(unit(random))));
        btCollisionObject box;
        box.setCollisionShape(&shape);
        btTransform placement(
            btQuaternion(btVector3(unit(random), unit(random), unit(random)).normalized(), 3.0f * unit(random)),
            btVector3(unit(random), unit(random), unit(random)) * 2.0f);
        box.setWorldTransform(placement);
        const btVector3 from = btVector3(unit(random), unit(random), unit(random)) * 8.0f;
        const btVector3 to = btVector3(unit(random), unit(random), unit(random)) * 8.0f;

        btScalar fraction = 0.0f;
        btVector3 normal;
        const btVector3 halfExtents = shape.getHalfExtentsWithMargin();
        const btVector3 localFrom = placement.invXform(from).absolute();
        const bool startsInside =
            localFrom.x() < halfExtents.x() && localFrom.y() < halfExtents.y() && localFrom.z() < halfExtents.z();
        const bool found =
            lj::RayEntersBox(placement.invXform(from), placement.invXform(to), halfExtents, fraction, normal);
        if (startsInside) {
            EXPECT_FALSE(found) << "a ray from inside a box does not hit it";
            continue;
        }
        const BulletRay expected = CastWithBullet(from, to, box);
        if (found != expected.hit) {
            // Only a ray that grazes an edge (Bullet's caster may miss by a few centimetres there),
            // or ends at the surface, may fall either way.
            const btScalar at = found ? fraction : expected.fraction;
            const btVector3 slack = halfExtents - placement.invXform(from + (to - from) * at).absolute();
            const int onFaces = (slack.x() < 0.03f) + (slack.y() < 0.03f) + (slack.z() < 0.03f);
            EXPECT_TRUE(onFaces >= 2 || at > 0.999f) << "ray " << i << (found ? " hit" : " missed");
            continue;
        }
        if (!found) {
            ++misses;
            continue;
        }
        ++hits;
        // Exact: the hit lies on the face the normal names, and the ray was outside until then.
        const btVector3 local = placement.invXform(from + (to - from) * fraction);
        const int face = normal.absolute().maxAxis();
        EXPECT_NEAR(local[face], normal[face] * halfExtents[face], 1e-4f) << "ray " << i;
        const btVector3 slack = halfExtents - local.absolute();
        EXPECT_GT(std::min({slack.x(), slack.y(), slack.z()}), -1e-4f) << "ray " << i;
        // Bullet's caster agrees within its own tolerance (it may stop a little inside).
        const float length = (to - from).length();
        EXPECT_NEAR(fraction * length, expected.fraction * length, 0.03f) << "ray " << i;
    }
    // The sample covers both outcomes well.
    EXPECT_GT(hits, 100);
    EXPECT_GT(misses, 300);
}
