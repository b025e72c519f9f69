#include "PhysicsFixture.h"

using namespace lj;

namespace {
// Height of the first surface a ray straight down at (x, z) meets, or NAN.
float SurfaceHeight(const PhysicsWorld& inWorld, float inX, float inZ) {
    RaycastHit hit;
    if (!inWorld.Raycast(Vec3(inX, 50, inZ), Vec3(0, -1, 0), 100, hit)) return NAN;
    return hit.point.y;
}
} // namespace

TEST_F(PhysicsTest, APooledLedgeCollidesWhereItNowStands) {
    SceneObject& ledgeTemplate = scene.CreateTemplate("ledge");
    ledgeTemplate.SetTag("Ledge");
    ledgeTemplate.AddComponent<BoxCollider>().SetSize(Vec3(2, 0.5f, 2));

    SceneObject& first = scene.Pool().Obtain(ledgeTemplate, Vec3(0, 0, 0), IdentityRotation());
    EXPECT_NEAR(SurfaceHeight(world, 0, 0), 0.25f, 1e-4f);
    scene.Pool().Release(first);
    EXPECT_TRUE(std::isnan(SurfaceHeight(world, 0, 0))) << "a released ledge leaves the world at once";
    EXPECT_EQ(world.ObjectCount(), 0);

    SceneObject& again = scene.Pool().Obtain(ledgeTemplate, Vec3(10, 0, 0), IdentityRotation());
    ASSERT_EQ(&again, &first);
    RigidBody& onNew = BodyBox("onNew", Vec3(10, 2, 0));
    RigidBody& onOld = BodyBox("onOld", Vec3(0, 2, 0));
    onNew.Owner().AddComponent<ContactLog>(&journal);
    Step(100);
    EXPECT_NEAR(onNew.Owner().GetTransform().Position().y, 0.75f, 0.01f);
    EXPECT_LT(onOld.Owner().GetTransform().Position().y, -5.0f) << "nothing left where it stood before";
    EXPECT_EQ(Count("onNew:ContactBegin:ledge"), 1);
    EXPECT_TRUE(journal.back() == "onNew:ContactStay:ledge");
}

TEST_F(PhysicsTest, ObjectScaleAppliesToEveryShape) {
    struct Case {
        const char* name;
        Vec3 scale;
        float x;      // where the ray comes down
        float height; // the top it must find there
        std::function<void(SceneObject&)> build;
    };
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
        object.GetTransform().SetLocalScale(c.scale);
        c.build(object);
        EXPECT_NEAR(SurfaceHeight(world, c.x, 0), c.height, 1e-3f);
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
    holder.GetTransform().SetPosition(Vec3(-5, 0, 0));
    holder.SetActive(true);
    EXPECT_NEAR(SurfaceHeight(world, 0, 0), 1.5f, 1e-3f) << "back where it now stands";
}

TEST_F(PhysicsTest, ABodysCollidersFormOneShapeAroundTheirCentreOfMass) {
    StaticBox("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    SceneObject& cart = scene.CreateObject("cart");
    cart.GetTransform().SetPosition(Vec3(0, 2, 0));
    for (float x : {0.0f, 2.0f}) {
        SceneObject& wheel = scene.CreateObject("wheel", &cart);
        wheel.GetTransform().SetLocalPosition(Vec3(x, 0, 0));
        wheel.AddComponent<BoxCollider>();
    }
    // Added last: it takes over the two boxes that stood alone until now.
    RigidBody& body = cart.AddComponent<RigidBody>();
    EXPECT_EQ(body.ColliderCount(), 2);
    EXPECT_EQ(world.ObjectCount(), 2) << "the ground and the cart";
    EXPECT_NEAR(body.CentreOfMass().x, 1.0f, 1e-5f);
    Step(100);
    EXPECT_NEAR(cart.GetTransform().Position().y, 0.5f, 0.01f) << "resting flat on both boxes";
    EXPECT_LT(glm::length(body.AngularVelocityRadians()), 0.01f);

    // A box taken off the body leaves its shape; the rest keeps going.
    cart.GetTransform().Children()[1]->Object().SetActive(false);
    EXPECT_EQ(body.ColliderCount(), 1);
    EXPECT_NEAR(body.CentreOfMass().x, 0.0f, 1e-4f);
    Step(20);
    EXPECT_NEAR(cart.GetTransform().Position().y, 0.5f, 0.01f);
}
