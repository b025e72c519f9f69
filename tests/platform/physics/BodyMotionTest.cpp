/*
 * Drives rigid bodies through a physics world and checks their motion against values worked out by
 * hand. The tests set up boxes, apply a change to a body, advance a number of steps of 0.02 s, and
 * read back velocity and object position. Some effects show on the body at once, such as an
 * impulse, and others need a step, such as a force, so where the steps stand between the checks
 * matters.
 */
#include "PhysicsFixture.h"

#include "core/Log.h"

#include <cmath>

using namespace lj;

namespace {
// The w part of a unit quaternion is the cosine of half the turn, so a 90 degree turn has w of
// about 0.707, acos gives 45 and doubling gives 90. The absolute value is taken because q and -q
// are the same rotation; the cap at 1 keeps rounding from pushing acos out of its range and
// returning NaN.
float AngleDegrees(const Quat& inRotation) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::normalize(inRotation).w))));
}
} // namespace

TEST_F(PhysicsTest, AFallingBodyLandsOnABoxAndRests) {
    StaticBox("ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    RigidBody& crate = BodyBox("crate", Vec3(0.3f, 4, -0.2f));
    // 25 steps are half a second, about 1.3 of the 3.5 units down to the ground, so the crate is
    // still in free fall here.
    Step(25);
    EXPECT_LT(crate.Velocity().y, -3.0f) << "falling under gravity";
    Step(125);
    const Vec3 position = crate.Owner().GetTransform().Position();
    EXPECT_NEAR(position.y, 0.5f, 0.01f);
    EXPECT_NEAR(position.x, 0.3f, 0.01f);
    EXPECT_NEAR(position.z, -0.2f, 0.01f);
    EXPECT_LT(glm::length(crate.Velocity()), 0.01f);
    EXPECT_LT(AngleDegrees(crate.Owner().GetTransform().Rotation()), 0.5f);
}

TEST_F(PhysicsTest, ForceActsForOneStepAndImpulseAtOnce) {
    RigidBody& body = BodyBox("body", Vec3(0));
    body.SetUseGravity(false);
    body.SetMass(2.0f);
    body.AddImpulse(Vec3(2, 0, 0));
    EXPECT_FLOAT_EQ(body.Velocity().x, 1.0f) << "impulse / mass, before any step";

    body.AddForce(Vec3(10, 0, 0));
    Step();
    EXPECT_NEAR(body.Velocity().x, 1.1f, 1e-5f) << "10 N on 2 kg for 0.02 s";
    Step();
    EXPECT_NEAR(body.Velocity().x, 1.1f, 1e-5f) << "the force lasted one step";

    // 5 * 0.02 gives 0.1 in spite of the mass of 2; a force of 5 would give 0.05.
    body.AddAcceleration(Vec3(0, 5, 0));
    Step();
    EXPECT_NEAR(body.Velocity().y, 0.1f, 1e-5f) << "independent of mass";
    const float x = body.Owner().GetTransform().Position().x;
    Step(10);
    // 10 steps are 0.2 s, hence 1.1 * 0.2 = 0.22 of travel.
    EXPECT_NEAR(body.Owner().GetTransform().Position().x - x, 1.1f * 0.2f, 1e-4f);
}

TEST_F(PhysicsTest, KinematicBodiesIgnoreGravityAndPushesUntilMadeDynamicAgain) {
    RigidBody& body = BodyBox("body", Vec3(0, 10, 0));
    Step(10);
    ASSERT_LT(body.Velocity().y, -1.0f);
    body.SetKinematic(true);
    const Vec3 frozenAt = body.Owner().GetTransform().Position();
    // Pushes and velocities given while kinematic are dropped, not saved up: the body must also be
    // at rest when it turns dynamic below.
    body.AddImpulse(Vec3(0, 50, 0));
    body.AddForce(Vec3(100, 0, 0));
    body.SetVelocity(Vec3(3, 0, 0));
    Step(50);
    EXPECT_EQ(body.Owner().GetTransform().Position(), frozenAt);
    EXPECT_EQ(body.Velocity(), Vec3(0));

    // Game code still moves it.
    body.Owner().GetTransform().SetPosition(Vec3(5, 10, 0));
    Step(5);
    EXPECT_EQ(body.Owner().GetTransform().Position(), Vec3(5, 10, 0));

    body.SetKinematic(false);
    EXPECT_EQ(body.Velocity(), Vec3(0)) << "dynamic again, from rest";
    Step(10);
    // From rest, 10 steps of gravity give 9.81 * 0.2 = 1.96; the earlier fall and the ignored
    // pushes add nothing.
    EXPECT_NEAR(body.Velocity().y, -9.81f * 0.2f, 1e-3f);
    EXPECT_LT(body.Owner().GetTransform().Position().y, 10.0f);
}

TEST_F(PhysicsTest, FrozenRotationKeepsABodyUprightWhereAFreeOneTips) {
    struct Case {
        bool frozen;
        bool tips;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        // Each case has a scene and a world of its own, so the first crate can't touch the second.
        Scene localScene;
        PhysicsWorld localWorld;
        localScene.AddSystem(localWorld);
        localScene.SetService<PhysicsWorld>(&localWorld);
        SceneObject& ledge = localScene.CreateObject("ledge");
        ledge.AddComponent<BoxCollider>();
        // Dropped with only a corner over the ledge's edge.
        SceneObject& crate = localScene.CreateObject("crate");
        // The ledge reaches x 0.5 and the crate spans 0.4 to 1.4, so they overlap by 0.1 with the
        // crate's centre well past the edge, and a body free to turn has to tip.
        crate.GetTransform().SetPosition(Vec3(0.9f, 1.5f, 0));
        RigidBody& body = crate.AddComponent<RigidBody>();
        crate.AddComponent<BoxCollider>();
        body.SetFreezeRotation(c.frozen);
        for (int i = 0; i < 60; ++i) localScene.AdvanceFrame(0.02f);
        const float angle = AngleDegrees(crate.GetTransform().Rotation());
        if (c.tips)
            EXPECT_GT(angle, 10.0f);
        else
            EXPECT_EQ(crate.GetTransform().Rotation(), IdentityRotation());
    }
}

TEST_F(PhysicsTest, FreezingSomeAxesLeavesTheOthersFree) {
    RigidBody& body = BodyBox("spinner", Vec3(0));
    body.SetUseGravity(false);
    body.SetFreezeRotation(true, false, true);
    body.SetAngularVelocityRadians(Vec3(2, 2, 2));
    // The frozen axes are stripped as the velocity is set, before a step runs.
    EXPECT_EQ(body.AngularVelocityRadians(), Vec3(0, 2, 0));
    Step(20);
    const Quat rotation = body.Owner().GetTransform().Rotation();
    EXPECT_NEAR(glm::dot(Up(rotation), Vec3(0, 1, 0)), 1.0f, 1e-5f) << "still upright";
    EXPECT_GT(AngleDegrees(rotation), 20.0f) << "turned about y";
}

TEST_F(PhysicsTest, ExplosionPushesOncePerCallAndOnlyWithinItsRadius) {
    RigidBody& near = BodyBox("near", Vec3(2, 0, 0));
    RigidBody& lifted = BodyBox("lifted", Vec3(0, 0, 2));
    RigidBody& far = BodyBox("far", Vec3(-6, 0, 0));
    for (RigidBody* body : {&near, &lifted, &far}) body->SetUseGravity(false);

    near.AddExplosionForce(10, Vec3(0), 5, 0);
    lifted.AddExplosionForce(10, Vec3(0), 5, 1);
    far.AddExplosionForce(10, Vec3(0), 5, 0);
    // Nearest point of the 1-unit box is 1.5 from the centre: 10 * (1 - 1.5 / 5) = 7 on 1 kg.
    EXPECT_NEAR(near.Velocity().x, 7.0f, 1e-4f);
    EXPECT_NEAR(near.Velocity().y, 0.0f, 1e-5f);
    EXPECT_EQ(far.Velocity(), Vec3(0)) << "5.5 away, outside the radius";
    // The centre lowered by 1 lifts: direction (0, 1, 2) / sqrt(5).
    EXPECT_NEAR(lifted.Velocity().y * 2.0f, lifted.Velocity().z, 1e-4f);
    // The lowered centre sets the direction alone. Strength still comes from the real centre, 1.5
    // away, which gives 7; measured from the lowered one it would be about 6.8.
    EXPECT_NEAR(glm::length(lifted.Velocity()), 7.0f, 1e-4f);

    Step(10);
    EXPECT_NEAR(near.Velocity().x, 7.0f, 1e-4f) << "one impulse, no lasting force";
    far.AddExplosionForce(10, Vec3(0), 0, 0);
    EXPECT_NEAR(far.Velocity().x, -10.0f, 1e-4f) << "radius 0: full strength at any distance";
}

TEST_F(PhysicsTest, BodyFollowsItsObjectWhenGameCodeMovesIt) {
    StaticBox("ledgeA", Vec3(0, -0.5f, 0), Vec3(2, 1, 2));
    StaticBox("ledgeB", Vec3(20, 4.5f, 0), Vec3(2, 1, 2));
    RigidBody& player = BodyBox("player", Vec3(0, 0.5f, 0));
    Step(20);
    player.Owner().GetTransform().SetPosition(Vec3(20, 6, 0)); // a tween or a placement
    // The new place is half a unit above the resting height: ledgeB's top is at 5, so the player's
    // centre settles at 5.5.
    Step(100);
    EXPECT_NEAR(player.Owner().GetTransform().Position().x, 20.0f, 1e-3f);
    EXPECT_NEAR(player.Owner().GetTransform().Position().y, 5.5f, 0.01f) << "landed on the other ledge";

    player.SetUseGravity(false);
    // Clear drops any speed the body still has, so the velocity set next is its whole motion.
    player.Teleport(Vec3(0, 30, 0), IdentityRotation(), RigidBody::TeleportVelocity::Clear);
    player.SetVelocity(Vec3(1, 0, 0));
    player.Owner().GetTransform().SetPosition(Vec3(0, 40, 0));
    Step(10);
    EXPECT_NEAR(player.Velocity().x, 1.0f, 1e-5f) << "moving the object keeps the velocity";
    EXPECT_NEAR(player.Owner().GetTransform().Position().x, 0.2f, 1e-4f);
    EXPECT_NEAR(player.Owner().GetTransform().Position().y, 40.0f, 1e-4f);
    player.Teleport(Vec3(0, 50, 0), Euler(0, 90, 0), RigidBody::TeleportVelocity::Keep);
    EXPECT_EQ(player.Owner().GetTransform().Position(), Vec3(0, 50, 0));
    EXPECT_NEAR(player.Velocity().x, 1.0f, 1e-5f);
    player.Teleport(Vec3(0, 50, 0), IdentityRotation(), RigidBody::TeleportVelocity::Clear);
    EXPECT_EQ(player.Velocity(), Vec3(0));
}

TEST_F(PhysicsTest, BadValuesAreRefusedWithALogLine) {
    RigidBody& body = BodyBox("body", Vec3(0));
    body.SetUseGravity(false);
    LogCapture log;
    body.SetMass(-1.0f);
    EXPECT_FLOAT_EQ(body.Mass(), 1.0f);
    EXPECT_TRUE(log.Contains("mass -1 must be above 0"));
    body.SetVelocity(Vec3(NAN, 0, 0));
    body.AddForce(Vec3(INFINITY, 0, 0));
    // A negative radius is refused, though 0 is valid and means no fall-off.
    body.AddExplosionForce(1, Vec3(0), -2, 0);
    Step(5);
    // One bad component is enough to refuse a whole vector; had the NaN got in, the steps would
    // have spread it to the position.
    EXPECT_EQ(body.Velocity(), Vec3(0));
    EXPECT_EQ(body.Owner().GetTransform().Position(), Vec3(0));
    EXPECT_TRUE(log.Contains("ignored a velocity that is not finite"));
    EXPECT_TRUE(log.Contains("explosion ignored"));
    auto& box = *body.Owner().GetComponent<BoxCollider>();
    // One zero side refuses the whole size, and the box stays as it was.
    box.SetSize(Vec3(1, 0, 1));
    EXPECT_EQ(box.Size(), Vec3(1));
    EXPECT_TRUE(log.Contains("must be finite and above 0"));
}
