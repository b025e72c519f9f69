#include "PhysicsFixture.h"

using namespace lj;

namespace {

// Hides whatever trigger it touches, as the game's pickups do, and counts what it took.
class Pickup : public ComponentOf<Pickup> {
public:
    int taken = 0;
    void OnTriggerBegin(Collider& inOther) override {
        ++taken;
        inOther.Owner().SetActive(false);
    }
};

} // namespace

TEST_F(PhysicsTest, TriggerBeginsOncePerOverlapAndAgainAfterLeavingOrReturning) {
    SceneObject& coin = StaticBox("coin", Vec3(0, 0, 0), Vec3(1), true);
    coin.AddComponent<ContactLog>(&journal);
    RigidBody& player = BodyBox("player", Vec3(0, 0, -3));
    player.Owner().AddComponent<ContactLog>(&journal);
    player.SetUseGravity(false);
    player.SetVelocity(Vec3(0, 0, 2));

    Step(40); // z = -1.4: not there yet
    EXPECT_EQ(Count("player:TriggerBegin:coin"), 0);
    Step(35); // z = 0: deep inside for many steps
    EXPECT_EQ(Count("player:TriggerBegin:coin"), 1);
    EXPECT_EQ(Count("coin:TriggerBegin:player"), 1);
    Step(35); // z = 1.4: through and out
    EXPECT_EQ(Count("player:TriggerBegin:coin"), 1);

    player.SetVelocity(Vec3(0, 0, -2)); // back through it
    Step(35);
    EXPECT_EQ(Count("player:TriggerBegin:coin"), 2);
    Step(35);
    EXPECT_EQ(Count("player:TriggerBegin:coin"), 2);

    // Put into it from outside, then the coin hidden and shown again around it (a reused ledge's
    // box): each is a new overlap.
    player.Teleport(Vec3(0), IdentityRotation(), RigidBody::TeleportVelocity::Clear);
    Step(5);
    EXPECT_EQ(Count("player:TriggerBegin:coin"), 3);
    coin.SetActive(false);
    Step(3);
    coin.SetActive(true);
    Step(5);
    EXPECT_EQ(Count("player:TriggerBegin:coin"), 4);
    EXPECT_EQ(Count("coin:TriggerBegin:player"), 4);
    // Hidden and shown again with no step between (a level rebuilt from the pool), and again
    // straight after: new overlaps all the same, though the coin never moved.
    coin.SetActive(false);
    coin.SetActive(true);
    Step();
    EXPECT_EQ(Count("player:TriggerBegin:coin"), 5);
    coin.SetActive(false);
    coin.SetActive(true);
    Step(5);
    EXPECT_EQ(Count("player:TriggerBegin:coin"), 6);
    EXPECT_EQ(Count("coin:TriggerBegin:player"), 6);
    EXPECT_EQ(
        std::count_if(journal.begin(), journal.end(), [](const std::string& s) { return s.find("Contact") != s.npos; }),
        0)
        << "a trigger never reports solid contacts";
}

TEST_F(PhysicsTest, SolidContactBeginsOnceThenStaysEveryStep) {
    SceneObject& ground = StaticBox("ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    auto& groundLog = ground.AddComponent<ContactLog>(&journal);
    RigidBody& crate = BodyBox("crate", Vec3(0, 2, 0));
    auto& crateLog = crate.Owner().AddComponent<ContactLog>(&journal);

    Step(100);
    ASSERT_GE(journal.size(), 4u);
    EXPECT_EQ(Count("crate:ContactBegin:ground"), 1);
    EXPECT_EQ(Count("ground:ContactBegin:crate"), 1);
    const auto firstBegin = std::find(journal.begin(), journal.end(), "ground:ContactBegin:crate");
    EXPECT_EQ(firstBegin, journal.begin()) << "the begin comes before any stay";
    const int stays = Count("crate:ContactStay:ground");
    EXPECT_GT(stays, 50);
    Step(10);
    EXPECT_EQ(Count("crate:ContactStay:ground"), stays + 10) << "one stay per step while resting";
    EXPECT_EQ(Count("crate:ContactBegin:ground"), 1);

    const Contact& seenByCrate = crateLog.lastContact;
    EXPECT_EQ(seenByCrate.own, crate.Owner().GetComponent<Collider>());
    EXPECT_EQ(seenByCrate.other, ground.GetComponent<Collider>());
    EXPECT_EQ(seenByCrate.otherBody, nullptr);
    EXPECT_NEAR(seenByCrate.normal.y, 1.0f, 1e-3f) << "from the ground towards the crate";
    ASSERT_GE(seenByCrate.pointCount, 1);
    EXPECT_NEAR(seenByCrate.points[0].point.y, 0.0f, 0.02f);
    EXPECT_EQ(groundLog.lastContact.otherBody, &crate);
    EXPECT_NEAR(groundLog.lastContact.normal.y, -1.0f, 1e-3f);
}

TEST_F(PhysicsTest, HooksOfAChildColliderAlsoReachItsBodyObject) {
    StaticBox("ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10)).AddComponent<ContactLog>(&journal);
    SceneObject& player = scene.CreateObject("player");
    player.GetTransform().SetPosition(Vec3(0, 1, 0));
    RigidBody& body = player.AddComponent<RigidBody>();
    player.AddComponent<ContactLog>(&journal);
    // A second part, first in the body's shape, makes the body a compound: only the part that touches reports.
    SceneObject& head = scene.CreateObject("head", &player);
    head.GetTransform().SetLocalPosition(Vec3(0, 1.5f, 0));
    head.AddComponent<SphereCollider>();
    head.AddComponent<ContactLog>(&journal);
    SceneObject& feet = scene.CreateObject("feet", &player);
    feet.GetTransform().SetLocalPosition(Vec3(0, 0.5f, 0));
    auto& feetBox = feet.AddComponent<BoxCollider>();
    auto& feetLog = feet.AddComponent<ContactLog>(&journal);
    player.AddComponent<ContactLog>(&journal).SetEnabled(false); // hears nothing

    Step(60);
    EXPECT_EQ(Count("feet:ContactBegin:ground"), 1);
    EXPECT_EQ(Count("player:ContactBegin:ground"), 1);
    EXPECT_EQ(Count("ground:ContactBegin:feet"), 1);
    EXPECT_EQ(Count("head:ContactBegin:ground") + Count("ground:ContactBegin:head"), 0);
    EXPECT_EQ(feetLog.lastContact.own, &feetBox);
    EXPECT_EQ(feetLog.lastContact.otherBody, nullptr);
    EXPECT_NEAR(player.GetTransform().Position().y, 0.0f, 0.02f) << "the child's box rests on the ground";
    EXPECT_EQ(body.ColliderCount(), 2);
}

TEST_F(PhysicsTest, ContactsAreHandedOutInTheOrderCollidersEnteredTheWorld) {
    StaticBox("ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10)).AddComponent<ContactLog>(&journal);
    // Created as "b" then "a", far apart, falling from the same height: they land in the same step.
    BodyBox("b", Vec3(3, 1, 0)).Owner().AddComponent<ContactLog>(&journal);
    BodyBox("a", Vec3(-3, 1, 0)).Owner().AddComponent<ContactLog>(&journal);
    while (journal.empty() && scene.Time().time < 2.0) Step();
    const std::vector<std::string> expected = {"ground:ContactBegin:b", "b:ContactBegin:ground",
                                               "ground:ContactBegin:a", "a:ContactBegin:ground"};
    EXPECT_EQ(journal, expected);
}

TEST_F(PhysicsTest, ATriggerTouchedByTwoCollidersOfOneBodyIsTakenOnce) {
    SceneObject& coin = StaticBox("coin", Vec3(0, 0, 0), Vec3(2), true);
    coin.SetActive(false);
    SceneObject& player = scene.CreateObject("player");
    RigidBody& body = player.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    auto& pickup = player.AddComponent<Pickup>();
    for (float x : {-0.4f, 0.4f}) {
        SceneObject& part = scene.CreateObject("part", &player);
        part.GetTransform().SetLocalPosition(Vec3(x, 0, 0));
        part.AddComponent<SphereCollider>().SetRadius(0.3f);
    }
    Step();
    coin.SetActive(true); // both parts inside it at once
    Step(3);
    EXPECT_EQ(pickup.taken, 1);
    EXPECT_FALSE(coin.IsActiveSelf());
}

TEST_F(PhysicsTest, ABodysOwnTriggerNeverReportsItsOwnShape) {
    SceneObject& ground = StaticBox("ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    SceneObject& player = scene.CreateObject("player");
    player.GetTransform().SetPosition(Vec3(0, 3, 0));
    player.AddComponent<RigidBody>();
    player.AddComponent<CapsuleCollider>();
    player.AddComponent<ContactLog>(&journal);
    SceneObject& sensor = scene.CreateObject("sensor", &player);
    auto& sensorBox = sensor.AddComponent<BoxCollider>();
    sensorBox.SetSize(Vec3(0.5f, 3, 0.5f));
    sensorBox.SetTrigger(true);
    Step(100);
    EXPECT_EQ(Count("player:TriggerBegin:player"), 0);
    EXPECT_EQ(Count("player:TriggerBegin:ground"), 1) << "the sensor follows the body down to the ground";
    EXPECT_EQ(sensorBox.AttachedBody(), player.GetComponent<RigidBody>());
    // The ground hidden and shown again under the resting body: the sensor meets it afresh.
    ground.SetActive(false);
    ground.SetActive(true);
    Step(5);
    EXPECT_EQ(Count("player:TriggerBegin:ground"), 2);
    EXPECT_EQ(Count("player:TriggerBegin:player"), 0);
}

TEST_F(PhysicsTest, RemovingObjectsMidContactIsSafe) {
    SceneObject& ground = StaticBox("ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    RigidBody& crate = BodyBox("crate", Vec3(0, 0.5f, 0));
    Step(20);
    scene.Remove(ground); // while the crate rests on it
    Step(30);
    EXPECT_LT(crate.Owner().GetTransform().Position().y, 0.0f) << "nothing under it any more";

    // The floor's hook removes what lands on it.
    SceneObject& floor = StaticBox("floor", Vec3(0, -10.5f, 0), Vec3(10, 1, 10));
    auto& floorLog = floor.AddComponent<ContactLog>(&journal);
    floorLog.onBegin = [&](const Contact& inContact) { scene.Remove(inContact.other->Owner()); };
    Step(100);
    EXPECT_EQ(Count("floor:ContactBegin:crate"), 1);
    EXPECT_EQ(scene.Find("crate"), nullptr);

    // A body's hook removes itself and the floor it landed on.
    floorLog.onBegin = nullptr;
    RigidBody& doomed = BodyBox("doomed", Vec3(0, -9.4f, 0));
    doomed.Owner().AddComponent<ContactLog>(&journal).onBegin = [&](const Contact&) {
        scene.Remove(floor);
        scene.Remove(doomed.Owner());
    };
    Step(30);
    EXPECT_EQ(Count("doomed:ContactBegin:floor"), 1);
    EXPECT_EQ(scene.Find("floor"), nullptr);
    EXPECT_EQ(scene.Find("doomed"), nullptr);
    EXPECT_EQ(world.ObjectCount(), 0);

    // Removed in a frame too short for a step, one just moved and one just hidden: the next step
    // must not reach for either.
    SceneObject& moved = StaticBox("moved", Vec3(0, -20, 0), Vec3(1));
    SceneObject& hidden = StaticBox("hidden", Vec3(3, -20, 0), Vec3(1));
    Step();
    moved.GetTransform().SetPosition(Vec3(0, -21, 0));
    hidden.SetActive(false);
    scene.Remove(moved);
    scene.Remove(hidden);
    scene.AdvanceFrame(0.005f);
    Step();
    EXPECT_EQ(world.ObjectCount(), 0);
}

TEST(PhysicsWorldLifetime, WorldAndSceneMayGoInEitherOrder) {
    for (bool worldFirst : {true, false}) {
        auto scene = std::make_unique<Scene>();
        auto world = std::make_unique<PhysicsWorld>();
        scene->AddSystem(*world);
        scene->SetService<PhysicsWorld>(world.get());
        SceneObject& player = scene->CreateObject("player");
        player.AddComponent<RigidBody>();
        player.AddComponent<CapsuleCollider>();
        SceneObject& arm = scene->CreateObject("arm", &player);
        arm.AddComponent<SphereCollider>();
        arm.AddComponent<BoxCollider>().SetTrigger(true);
        SceneObject& ledge = scene->CreateObject("ledge");
        ledge.AddComponent<BoxCollider>();
        SceneObject& post = scene->CreateObject("post");
        post.AddComponent<BoxCollider>();
        // Collider first, body second: the body takes over a collider that already stood alone.
        SceneObject& crate = scene->CreateObject("crate");
        crate.AddComponent<BoxCollider>();
        crate.AddComponent<RigidBody>();
        scene->AdvanceFrame(0.02f);
        // Caught between steps: a hidden ledge still waiting in Bullet, a moved post not yet followed.
        ledge.SetActive(false);
        post.GetTransform().SetPosition(Vec3(3, 0, 0));
        if (worldFirst) {
            world.reset();
            scene.reset();
        } else {
            scene.reset();
            EXPECT_EQ(world->ObjectCount(), 0);
            world.reset();
        }
    }
}
