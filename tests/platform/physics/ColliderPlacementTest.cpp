/*
 * Checks where colliders stand in the physics world as their objects are moved, scaled, hidden,
 * pooled or given another parent. The main probe is a ray cast straight down that reports the
 * height of the first surface, backed by bodies dropped on the same spot and by a journal of
 * contacts. A transform change on a shown static collider reaches the world at the next step or
 * sync, while showing, hiding, pooling and resizing take effect at once, and the tests place their
 * queries and steps to tell the two apart.
 */
#include "PhysicsFixture.h"

using namespace lj;

namespace {
// Height of the first surface a ray straight down at (x, z) meets, or NAN.
float SurfaceHeight(const PhysicsWorld& inWorld, float inX, float inZ) {
    RaycastHit hit;
    // The ray runs from y 50 to -50, so surfaces outside that span go unseen. NAN compares unequal
    // to everything, itself included, so a miss has to be tested with isnan, and it fails any
    // EXPECT_NEAR.
    if (!inWorld.Raycast(Vec3(inX, 50, inZ), Vec3(0, -1, 0), 100, hit)) return NAN;
    return hit.point.y;
}
} // namespace

TEST_F(PhysicsTest, APooledLedgeCollidesWhereItNowStands) {
    SceneObject& ledgeTemplate = scene.CreateTemplate("ledge");
    ledgeTemplate.SetTag("Ledge");
    ledgeTemplate.AddComponent<BoxCollider>().SetSize(Vec3(2, 0.5f, 2));

    SceneObject& first = scene.Pool().Obtain(ledgeTemplate, Vec3(0, 0, 0), IdentityRotation());
    // Half of the 0.5 thickness above y 0 gives 0.25.
    EXPECT_NEAR(SurfaceHeight(world, 0, 0), 0.25f, 1e-4f);
    scene.Pool().Release(first);
    EXPECT_TRUE(std::isnan(SurfaceHeight(world, 0, 0))) << "a released ledge leaves the world at once";
    EXPECT_EQ(world.ObjectCount(), 0);

    SceneObject& again = scene.Pool().Obtain(ledgeTemplate, Vec3(10, 0, 0), IdentityRotation());
    // The rest proves something only if the pool returns the same object, whose collider has stood
    // at x 0 before.
    ASSERT_EQ(&again, &first);
    RigidBody& onNew = BodyBox("onNew", Vec3(10, 2, 0));
    RigidBody& onOld = BodyBox("onOld", Vec3(0, 2, 0));
    onNew.Owner().AddComponent<ContactLog>(&journal);
    // Two seconds: onNew settles at 0.25 + 0.5 = 0.75, while a body with nothing below it falls
    // nearly 20 units.
    Step(100);
    EXPECT_NEAR(onNew.Owner().GetTransform().Position().y, 0.75f, 0.01f);
    EXPECT_LT(onOld.Owner().GetTransform().Position().y, -5.0f) << "nothing left where it stood before";
    EXPECT_EQ(Count("onNew:ContactBegin:ledge"), 1);
    // One begin and a last entry of stay mean the contact was made once and has held since.
    EXPECT_TRUE(journal.back() == "onNew:ContactStay:ledge");
}

// A level build: ledges that have stood still for a while go back to the pool and come out at
// new places in one go, a couple of them or the whole field.
TEST_F(PhysicsTest, LedgesTakenBackFromThePoolTogetherCollideWhereTheyNowStand) {
    SceneObject& ledgeTemplate = scene.CreateTemplate("ledge");
    ledgeTemplate.AddComponent<BoxCollider>().SetSize(Vec3(2, 0.5f, 2));
    // An 8 by 8 grid with 4 between centres, so ledges 2 wide leave gaps. Index 10 is column 2,
    // row 1, at (8, 0, 4).
    const auto oldPlace = [](int inI) {
        return Vec3(static_cast<float>(inI % 8) * 4, 0, static_cast<float>(inI / 8) * 4);
    };
    const auto newPlace = [](int inI) {
        // Index 10 moves to (10, 3, 104). The shift of 100 in z keeps the new places clear of the
        // old field, whose last row is at z 28, so a hit at one can't come from the other.
        return Vec3(static_cast<float>(inI % 8) * 4 + 2, 3, static_cast<float>(inI / 8) * 4 + 100);
    };
    for (const int moved : {2, 64}) {
        SCOPED_TRACE(moved);
        std::vector<SceneObject*> ledges;
        for (int i = 0; i < 64; ++i)
            ledges.push_back(&scene.Pool().Obtain(ledgeTemplate, oldPlace(i), IdentityRotation()));
        Step(5); // long enough for Bullet to count them as still
        // All 64 are released before one is taken out again, with no step in between, so the world
        // meets the whole change at once. Which object goes to which place is up to the pool; the
        // checks go by place.
        for (int i = 0; i < 64; ++i) scene.Pool().Release(*ledges[static_cast<size_t>(i)]);
        for (int i = 0; i < 64; ++i)
            scene.Pool().Obtain(ledgeTemplate, i < moved ? newPlace(i) : oldPlace(i), IdentityRotation());
        for (int i = 0; i < 64; ++i) {
            if (i < moved) {
                EXPECT_NEAR(SurfaceHeight(world, newPlace(i).x, newPlace(i).z), 3.25f, 1e-4f) << i;
                EXPECT_TRUE(std::isnan(SurfaceHeight(world, oldPlace(i).x, oldPlace(i).z))) << i;
            } else {
                EXPECT_NEAR(SurfaceHeight(world, oldPlace(i).x, oldPlace(i).z), 0.25f, 1e-4f) << i;
            }
        }
        // The last moved ledge is tested by a body dropped from 2 above it. Place 63 is the last
        // in the field, so it is vacated when all 64 move and still occupied when 2 do.
        RigidBody& onMoved = BodyBox("onMoved", newPlace(moved - 1) + Vec3(0, 2, 0));
        RigidBody& onOld = BodyBox("onOld", oldPlace(63) + Vec3(0, 2, 0));
        // 60 steps are 1.2 s, a fall of about 7.2 from y 2, just enough to get below -5;
        // noticeably fewer steps would break that check.
        Step(60);
        EXPECT_NEAR(onMoved.Owner().GetTransform().Position().y, 3.75f, 0.01f);
        if (moved == 64)
            EXPECT_LT(onOld.Owner().GetTransform().Position().y, -5.0f) << "nothing left where it stood";
        else
            EXPECT_NEAR(onOld.Owner().GetTransform().Position().y, 0.75f, 0.01f) << "a ledge that stayed";
        // The bodies and ledges are cleared so that the next round doesn't meet them. Releasing
        // through the first list relies on the pool having handed the same 64 objects out again.
        scene.Remove(onMoved.Owner());
        scene.Remove(onOld.Owner());
        for (SceneObject* ledge : ledges) scene.Pool().Release(*ledge);
        Step();
    }
}

TEST_F(PhysicsTest, AHiddenColliderMeetsNothingBeforeOrAfterTheWorldSteps) {
    SceneObject& ledge = StaticBox("ledge", Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
    SceneObject& coin = StaticBox("coin", Vec3(5, 0.5f, 0), Vec3(1), true);
    RigidBody& resting = BodyBox("resting", Vec3(-1, 0.5f, 0));
    Step(50);
    ASSERT_NEAR(resting.Owner().GetTransform().Position().y, 0.5f, 0.01f);

    ledge.SetActive(false);
    coin.SetActive(false);
    EXPECT_TRUE(std::isnan(SurfaceHeight(world, 0, 0))) << "hidden, before any step";
    std::vector<Collider*> found;
    world.OverlapSphere(Vec3(0), 10, found);
    EXPECT_EQ(std::count(found.begin(), found.end(), ledge.GetComponent<Collider>()), 0);
    EXPECT_EQ(std::count(found.begin(), found.end(), coin.GetComponent<Collider>()), 0);
    EXPECT_EQ(world.ObjectCount(), 1) << "only the body";
    // Bodies that arrive while they are hidden: one put onto the ledge, one into the coin.
    RigidBody& dropped = BodyBox("dropped", Vec3(1, 0.5f, 0));
    RigidBody& collector = BodyBox("collector", Vec3(5, 0.5f, 0));
    // Without gravity it stays inside the coin's place to the end, so a trigger still at work
    // would have every chance to report it.
    collector.SetUseGravity(false);
    collector.Owner().AddComponent<ContactLog>(&journal);

    Step();
    // One step of gravity gives about -0.196, so this fails if the body was held up for even that
    // step.
    EXPECT_LT(resting.Velocity().y, -0.1f) << "nothing holds up what rested on it";
    EXPECT_LT(dropped.Velocity().y, -0.1f);
    // With the step above that makes 31, a fall of about 1.9, from 0.5 to around -1.4.
    Step(30);
    EXPECT_LT(resting.Owner().GetTransform().Position().y, -1.0f);
    EXPECT_LT(dropped.Owner().GetTransform().Position().y, -1.0f);
    EXPECT_TRUE(journal.empty()) << "a hidden trigger reports nothing";
    EXPECT_TRUE(std::isnan(SurfaceHeight(world, 0, 0))) << "hidden, after steps";
    EXPECT_EQ(world.ObjectCount(), 3);
}

TEST_F(PhysicsTest, ALedgeShownAgainWhereItStoodKeepsCarryingWhatRestsOnIt) {
    // Takes the ledge out of the world and puts it back at the same place, with no step between.
    const auto cycle = [](SceneObject& ioLedge) {
        ioLedge.SetActive(false);
        ioLedge.SetActive(true);
    };
    // Landing counts as the first begin, and a hide and show followed by a step adds one. Two
    // cycles with no step between them merge into one, hence 2; with a step between them they
    // count apart, hence 3.
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> act;
        int begins; // contact begins of the crate on the ledge, from the start
    };
    const Case cases[] = {
        {"hidden and shown in one frame", cycle, 2},
        // The ledge has just been placed: its bounds in Bullet's tree are the same as before.
        {"twice in one frame",
         [&](SceneObject& l) {
             cycle(l);
             cycle(l);
         },
         2},
        {"again a step after",
         [&](SceneObject& l) {
             cycle(l);
             Step();
             cycle(l);
         },
         3},
        {"narrowed just after",
         [&](SceneObject& l) {
             cycle(l);
             l.GetTransform().SetLocalScale(Vec3(0.5f, 1, 0.5f));
         },
         2},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // The cases share one world and stand 10 apart. The crate is named after its case, so its
        // journal entries can be told from the others'.
        const float x = 10.0f * static_cast<float>(i);
        SceneObject& ledge = StaticBox("ledge", Vec3(x, -0.5f, 0), Vec3(4, 1, 4));
        RigidBody& crate = BodyBox(c.name, Vec3(x, 0.5f, 0));
        crate.Owner().AddComponent<ContactLog>(&journal);
        Step(50);
        c.act(ledge);
        // Missed by the broadphase, the ledge would let the crate sink until its bounds outgrew
        // their padding, centimetres down, before catching it again.
        float lowest = INFINITY;
        for (int step = 0; step < 30; ++step) {
            Step();
            // The lowest point over all the steps is kept, since a crate that sank and was pushed
            // up again would look right at the end.
            lowest = std::min(lowest, crate.Owner().GetTransform().Position().y);
        }
        EXPECT_GT(lowest, 0.49f) << "it never sank into the ledge";
        EXPECT_EQ(Count(std::string(c.name) + ":ContactBegin:ledge"), c.begins);
    }
}

TEST_F(PhysicsTest, AStaticColliderFollowsWhateverMovesItFromAbove) {
    SceneObject& root = scene.CreateObject("root");
    SceneObject& mid = scene.CreateObject("mid", &root);
    SceneObject& ledge = scene.CreateObject("ledge", &mid);
    ledge.AddComponent<BoxCollider>();
    SceneObject& other = scene.CreateObject("other");
    other.GetTransform().SetPosition(Vec3(0, 0, 20));
    struct Case {
        const char* name;
        std::function<void()> move;
        Vec3 top; // where a ray straight down now meets the box's top
    };
    // One story, each row building on the last.
    const Case cases[] = {
        {"parent moved", [&] { mid.GetTransform().SetLocalPosition(Vec3(3, 0, 0)); }, Vec3(3, 0.5f, 0)},
        {"grandparent moved", [&] { root.GetTransform().SetPosition(Vec3(0, 2, -3)); }, Vec3(3, 2.5f, -3)},
        {"grandparent turned", [&] { root.GetTransform().SetRotation(Euler(0, 90, 0)); }, Vec3(0, 2.5f, -6)},
        {"parent widened", [&] { mid.GetTransform().SetLocalScale(Vec3(4, 1, 4)); }, Vec3(1.5f, 2.5f, -6)},
        {"given another parent", [&] { ledge.GetTransform().SetParent(&other.GetTransform(), false); },
         Vec3(0, 0.5f, 20)},
        {"the new parent moved", [&] { other.GetTransform().SetPosition(Vec3(0, 0, 30)); }, Vec3(0, 0.5f, 30)},
        {"shown again, then moved",
         [&] {
             // Leaving the world and coming back must not stop the collider from noticing later
             // moves of its parent.
             ledge.SetActive(false);
             ledge.SetActive(true);
             other.GetTransform().SetPosition(Vec3(0, 0, 40));
         },
         Vec3(0, 0.5f, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Traced through: mid puts the box at x 3; root adds (0, 2, -3); the 90 degree turn about
        // y swings the offset of 3 from x to -z, giving z -6; widening by 4 makes the box reach x
        // 2, so a ray at 1.5 hits. The new parent is joined without keeping the world place, so
        // the box lands on it.
        c.move();
        Step();
        EXPECT_NEAR(SurfaceHeight(world, c.top.x, c.top.z), c.top.y, 1e-3f);
    }
}

TEST_F(PhysicsTest, ObjectScaleAppliesToEveryShape) {
    struct Case {
        const char* name;
        Vec3 scale;
        float x;      // where the ray comes down
        float height; // the top it must find there
        std::function<void(SceneObject&)> build;
    };
    // The box's centre of 1 and half height of 0.5 double to 2 + 1 = 3. The sphere takes the
    // largest scale, 0.5 * 3 = 1.5. The widened ledge reaches x 2.5, past the ray at 2. The wide
    // capsule is a ball of radius 1, whose surface at x 0.9 is about 0.44 high.
    const Case cases[] = {
        {"widened ledge", Vec3(5, 1, 5), 2.0f, 0.5f, [](SceneObject& o) { o.AddComponent<BoxCollider>(); }},
        {"box with centre", Vec3(1, 2, 1), 0.0f, 3.0f,
         [](SceneObject& o) { o.AddComponent<BoxCollider>().SetCentre(Vec3(0, 1, 0)); }},
        {"sphere by largest axis", Vec3(1, 3, 1), 0.0f, 1.5f, [](SceneObject& o) { o.AddComponent<SphereCollider>(); }},
        {"tall capsule", Vec3(1, 2, 1), 0.0f, 2.0f, [](SceneObject& o) { o.AddComponent<CapsuleCollider>(); }},
        {"wide capsule", Vec3(2, 1, 1), 0.9f, std::sqrt(1.0f - 0.81f),
         [](SceneObject& o) {
             o.AddComponent<CapsuleCollider>().SetHeight(1.0f); // radius 1, no straight part
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& object = scene.CreateObject(c.name);
        // The scale is set before the collider is added and the ray below runs without a step, so
        // the shape has to take the scale up on entering the world.
        object.GetTransform().SetLocalScale(c.scale);
        c.build(object);
        EXPECT_NEAR(SurfaceHeight(world, c.x, 0), c.height, 1e-3f);
        // The objects all stand at the origin, so each is hidden before the next ray comes down
        // there.
        object.SetActive(false);
    }

    // Scaled while shown (a ledge narrowed for a high level): the next step has it.
    SceneObject& ledge = StaticBox("ledge", Vec3(0, -0.5f, 0), Vec3(1));
    EXPECT_TRUE(std::isnan(SurfaceHeight(world, 2, 0)));
    ledge.GetTransform().SetLocalScale(Vec3(5, 1, 5));
    Step();
    EXPECT_NEAR(SurfaceHeight(world, 2, 0), 0.0f, 1e-3f);
    // And a capsule resized at run time takes effect at once.
    SceneObject& post = scene.CreateObject("post");
    post.GetTransform().SetPosition(Vec3(10, 0, 0));
    auto& capsule = post.AddComponent<CapsuleCollider>();
    capsule.SetHeight(4.0f);
    EXPECT_NEAR(SurfaceHeight(world, 10, 0), 2.0f, 1e-3f);
}

TEST_F(PhysicsTest, StaticCollidersFollowTheirObjectAndLeaveWhenHiddenOrDisabled) {
    SceneObject& ledge = StaticBox("ledge", Vec3(0), Vec3(1));
    ledge.GetTransform().SetPosition(Vec3(5, 0, 0));
    EXPECT_NEAR(SurfaceHeight(world, 0, 0), 0.5f, 1e-4f) << "queries see the last step's placement";
    Step();
    EXPECT_TRUE(std::isnan(SurfaceHeight(world, 0, 0)));
    EXPECT_NEAR(SurfaceHeight(world, 5, 0), 0.5f, 1e-4f);

    ledge.GetTransform().SetRotation(Euler(0, 0, 90));
    ledge.GetTransform().SetLocalScale(Vec3(3, 1, 1)); // long side now upright
    // Brings the placement up to date with no time passing. The box is 3 long on x and the turn
    // stands it up, so its top is at 1.5.
    world.SyncTransforms();
    EXPECT_NEAR(SurfaceHeight(world, 5, 0), 1.5f, 1e-3f);

    auto& box = *ledge.GetComponent<BoxCollider>();
    box.SetEnabled(false);
    Step();
    EXPECT_FALSE(box.IsInWorld());
    EXPECT_TRUE(std::isnan(SurfaceHeight(world, 5, 0)));
    box.SetEnabled(true);
    Step();
    EXPECT_NEAR(SurfaceHeight(world, 5, 0), 1.5f, 1e-3f);

    // A parent hidden takes its children's colliders out with it.
    SceneObject& holder = scene.CreateObject("holder");
    ledge.GetTransform().SetParent(&holder.GetTransform());
    holder.SetActive(false);
    EXPECT_EQ(world.ObjectCount(), 0);
    // The ledge kept its world place when it was parented, 5 from the holder, so moving the holder
    // to -5 brings it to x 0. It is placed as it is shown, with no step.
    holder.GetTransform().SetPosition(Vec3(-5, 0, 0));
    holder.SetActive(true);
    EXPECT_NEAR(SurfaceHeight(world, 0, 0), 1.5f, 1e-3f) << "back where it now stands";
}

TEST_F(PhysicsTest, ABodysCollidersFormOneShapeAroundTheirCentreOfMass) {
    StaticBox("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    SceneObject& cart = scene.CreateObject("cart");
    cart.GetTransform().SetPosition(Vec3(0, 2, 0));
    // Two equal boxes at 0 and 2 put the centre of mass at 1, away from the cart's own origin.
    for (float x : {0.0f, 2.0f}) {
        SceneObject& wheel = scene.CreateObject("wheel", &cart);
        wheel.GetTransform().SetLocalPosition(Vec3(x, 0, 0));
        wheel.AddComponent<BoxCollider>();
    }
    // Added last: it takes over the two boxes that stood alone until now.
    RigidBody& body = cart.AddComponent<RigidBody>();
    EXPECT_EQ(body.ColliderCount(), 2);
    // The boxes stop being world objects of their own when the body takes them; left in, they
    // would make the count 4.
    EXPECT_EQ(world.ObjectCount(), 2) << "the ground and the cart";
    EXPECT_NEAR(body.CentreOfMass().x, 1.0f, 1e-5f);
    Step(100);
    EXPECT_NEAR(cart.GetTransform().Position().y, 0.5f, 0.01f) << "resting flat on both boxes";
    EXPECT_LT(glm::length(body.AngularVelocityRadians()), 0.01f);

    // A box taken off the body leaves its shape; the rest keeps going.
    cart.GetTransform().Children()[1]->Object().SetActive(false);
    // The box switched off is the one at x 2, so the centre of mass goes back to 0.
    EXPECT_EQ(body.ColliderCount(), 1);
    EXPECT_NEAR(body.CentreOfMass().x, 0.0f, 1e-4f);
    Step(20);
    // The cart's position is that of its origin, not of its centre of mass, so the height still
    // reads 0.5 after the shape has changed.
    EXPECT_NEAR(cart.GetTransform().Position().y, 0.5f, 0.01f);
}
