/*
 * Checks the world's ray casts, sphere casts and sphere overlaps against scenes small enough to
 * work out the answers by hand. Each test places its boxes and bodies, steps or syncs the world
 * where placements must catch up, then compares the collider, distance, point and normal with the
 * geometry. The filters are tried along the way: layer mask, triggers on or off, and one body to
 * ignore. The last test feeds in unusable arguments and watches the log.
 */
#include "PhysicsFixture.h"

#include "core/Log.h"

using namespace lj;

// Three unit boxes stand in a row along z, so each front face lies half a unit before its centre:
// coin at 1.5, wall at 4.5, back at 7.5. Each case takes away the nearest remaining candidate or
// cuts the ray short.
TEST_F(PhysicsTest, RaycastHitsTheNearestThatTheFilterLets) {
    SceneObject& coin = StaticBox("coin", Vec3(0, 0, 2), Vec3(1), true);
    SceneObject& wall = StaticBox("wall", Vec3(0, 0, 5), Vec3(1));
    wall.GetComponent<Collider>()->SetLayer(3);
    SceneObject& back = StaticBox("back", Vec3(0, 0, 8), Vec3(1));

    struct Case {
        const char* name;
        QueryFilter filter;
        float maxDistance;
        const SceneObject* expected; // nullptr: no hit
        float distance;
    };
    // The filter's values are the layer mask, whether triggers count, and the body to ignore.
    // Clearing bit 3 of the mask drops the wall, and a reach of 4 ends before its face at 4.5.
    const Case cases[] = {
        {"defaults hit triggers", {}, INFINITY, &coin, 1.5f},
        {"triggers ignored", {kAllLayers, false, nullptr}, 100, &wall, 4.5f},
        {"layer 3 masked out", {~(1u << 3), false, nullptr}, 100, &back, 7.5f},
        {"too short", {kAllLayers, false, nullptr}, 4, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        // The direction has length 3, yet the limit and the reported distance are in world units,
        // not multiples of it.
        const bool found = world.Raycast(Vec3(0), Vec3(0, 0, 3), c.maxDistance, hit, c.filter);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) {
            EXPECT_EQ(hit.collider, nullptr);
            continue;
        }
        EXPECT_EQ(&hit.collider->Owner(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-4f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
        // These boxes have no RigidBody, so there is no body to report.
        EXPECT_EQ(hit.body, nullptr);
    }
}

TEST_F(PhysicsTest, GroundProbeAndHeadroomCastPassThroughTheCharactersOwnCapsule) {
    StaticBox("ledge", Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
    SceneObject& player = scene.CreateObject("player");
    RigidBody& body = player.AddComponent<RigidBody>();
    auto& capsule = player.AddComponent<CapsuleCollider>();
    capsule.SetHeight(1.8f);
    capsule.SetRadius(0.3f);
    // Half the height, which puts the bottom of the capsule at the object's origin; the feet can
    // then be read straight from its position.
    capsule.SetCentre(Vec3(0, 0.9f, 0));
    body.SetFreezeRotation(true);
    // Lets the body come to rest, since the casts below are measured from where the feet end up.
    Step(30);
    const Vec3 feet = player.GetTransform().Position();
    ASSERT_NEAR(feet.y, 0.0f, 0.01f);

    QueryFilter own;
    own.ignoreBody = &body;
    RaycastHit hit;
    // From 0.1 above the feet, inside the capsule, 0.1 + a little down.
    ASSERT_TRUE(world.Raycast(feet + Vec3(0, 0.1f, 0), Vec3(0, -1, 0), 0.12f, hit, own));
    EXPECT_EQ(hit.collider->Owner().Name(), "ledge");
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    // Passes no filter, so from y = 5 the ray meets the capsule's top at 1.8 before it could reach
    // the ledge.
    ASSERT_TRUE(world.Raycast(feet + Vec3(0, 5, 0), Vec3(0, -1, 0), 10, hit));
    EXPECT_EQ(hit.body, &body) << "without the option the capsule is in the way";
    EXPECT_NEAR(hit.point.y, 1.8f, 1e-3f);

    // Headroom: a small sphere upward from just above the feet. The ledge it starts touching and
    // the capsule it starts in are not hits; a ceiling is.
    QueryFilter headroom{kAllLayers, false, &body};
    const float r = 0.15f;
    // The centre travels from 0.15 to 1.8 above the feet.
    EXPECT_FALSE(world.SphereCast(feet + Vec3(0, r, 0), r, Vec3(0, 1, 0), 1.8f - r, hit, headroom));
    StaticBox("ceiling", Vec3(0, 2.5f, 0), Vec3(4, 1, 4));
    // A trigger hung between the head and the ceiling; the filter leaves triggers out, so the cast
    // must go through it.
    StaticBox("cloud", Vec3(0, 1.5f, 0), Vec3(4, 0.1f, 4), true);
    ASSERT_TRUE(world.SphereCast(feet + Vec3(0, r, 0), r, Vec3(0, 1, 0), 5.0f, hit, headroom));
    EXPECT_EQ(hit.collider->Owner().Name(), "ceiling");
    // The ceiling's underside is at 2.0, so the centre stops at 1.85; having started at 0.15 it
    // has travelled 1.7, which is 2 - 2r.
    EXPECT_NEAR(hit.distance, 2.0f - 2 * r, 1e-3f) << "the centre stops a radius below the ceiling";
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-3f);
}

TEST_F(PhysicsTest, OverlapSphereFindsExactShapesInCreationOrder) {
    StaticBox("inside", Vec3(1, 0, 0), Vec3(1));
    // Turned 45°: its bounds reach the sphere, its faces do not.
    SceneObject& turned = StaticBox("turned", Vec3(2, 0, 2), Vec3(2));
    // The nearest face is sqrt(8) - 1, about 1.83, from the origin and so outside the radius of
    // 1.5, while a corner of the bounds is only about 0.83 away.
    turned.GetTransform().SetRotation(Euler(0, 45, 0));
    StaticBox("coin", Vec3(-1.5f, 0, 0), Vec3(0.5f), true);
    SceneObject& hidden = StaticBox("hidden", Vec3(0), Vec3(1));
    hidden.SetActive(false);
    SceneObject& cart = scene.CreateObject("cart");
    cart.GetTransform().SetPosition(Vec3(0, 1.5f, 0));
    RigidBody& body = cart.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    for (float x : {-0.5f, 0.5f}) {
        SceneObject& wheel = scene.CreateObject("wheel", &cart);
        wheel.GetTransform().SetLocalPosition(Vec3(x, 0, 0));
        // Each wheel's centre is about 1.58 from the origin; less its radius of 0.25 that leaves
        // 1.33, inside the query.
        wheel.AddComponent<SphereCollider>().SetRadius(0.25f);
    }
    // The turned box was rotated after its collider was added and no step runs in this test, so
    // placements are synced by hand before the queries.
    world.SyncTransforms();

    std::vector<Collider*> found;
    found.reserve(16);
    std::vector<std::string> names;
    auto namesOf = [&](const std::vector<Collider*>& inColliders) {
        names.clear();
        for (Collider* c : inColliders) names.push_back(c->Owner().Name());
        return names;
    };
    EXPECT_EQ(world.OverlapSphere(Vec3(0), 1.5f, found), 4u);
    EXPECT_EQ(namesOf(found), (std::vector<std::string>{"inside", "coin", "wheel", "wheel"}));
    EXPECT_EQ(found[2]->AttachedBody(), &body);
    EXPECT_EQ(found[3]->AttachedBody(), &body) << "two colliders, one body: the caller pushes it once";
    QueryFilter solidOnly{kAllLayers, false, nullptr};
    // The vector still holds the last answer; the names expected next show that a query replaces
    // its contents and does not append.
    world.OverlapSphere(Vec3(0), 1.5f, found, solidOnly);
    EXPECT_EQ(namesOf(found), (std::vector<std::string>{"inside", "wheel", "wheel"}));
    // The closest visible face, that of the box named inside, is 0.5 away, so 0.4 reaches nothing;
    // the hidden box sits right at the centre and must still not be found.
    EXPECT_EQ(world.OverlapSphere(Vec3(0), 0.4f, found), 0u);
}

// The ledge lies under the starting points, so an empty answer to a downward cast comes from the
// bad argument and not from an empty world.
TEST_F(PhysicsTest, BadQueriesFindNothingAndSayWhyOnce) {
    StaticBox("ledge", Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
    // Has to exist before the first bad query, as each kind of message is expected just once.
    LogCapture log;
    RaycastHit hit;
    std::vector<Collider*> found;
    EXPECT_FALSE(world.Raycast(Vec3(0, 1, 0), Vec3(0), 10, hit));
    EXPECT_FALSE(world.Raycast(Vec3(0, 1, 0), Vec3(0, -1, 0), NAN, hit));
    EXPECT_FALSE(world.Raycast(Vec3(NAN), Vec3(0, -1, 0), 10, hit));
    EXPECT_FALSE(world.SphereCast(Vec3(0, 1, 0), -1, Vec3(0, -1, 0), 10, hit));
    EXPECT_EQ(world.OverlapSphere(Vec3(0), NAN, found), 0u);
    EXPECT_EQ(log.Count("Raycast needs"), 1) << "reported once, not every step";
    EXPECT_EQ(log.Count("SphereCast needs"), 1);
    EXPECT_EQ(log.Count("OverlapSphere needs"), 1);
    EXPECT_TRUE(world.Raycast(Vec3(0, 1, 0), Vec3(0, -2, 0), 10, hit)) << "direction need not be unit length";
    // The ledge's top is 1 below the start; measured in lengths of the given direction the answer
    // would have been 0.5.
    EXPECT_NEAR(hit.distance, 1.0f, 1e-4f);
    EXPECT_TRUE(world.SphereCast(Vec3(0, 1, 0), 0, Vec3(0, -1, 0), 10, hit)) << "radius 0 casts a ray";
}
