// The depth cues of a run: the ring where the character will come down, and the warning before
// it runs off a ledge's edge.
#include "PlayerSteps.h"

#include <algorithm>

#include "game/player/LandingMarker.h"

namespace {

LandingMarker& Marker() { return *player::Handler().GetComponent<LandingMarker>(); }

void Settle(PlayHarness& ioGame) {
    for (int frame = 0; frame < 180 && !player::Motor().m_IsGrounded; ++frame) ioGame.RunFrames(1);
    ioGame.RunSeconds(0.5);
}

// Jumps, flies with thrust (and the stick) for inThrustFrames, lets go at once, and returns the
// ring's place in the first frame after letting go; then runs until the character is down.
lj::Vec3 JumpAndLetGo(PlayHarness& ioGame, int inThrustFrames, float inStick) {
    ioGame.Fingers().SetAxis("Vertical", inStick);
    ioGame.RunFrames(10);
    ioGame.Fingers().Tap("Jump");
    for (int frame = 0; frame < 20 && player::Motor().m_IsGrounded; ++frame) ioGame.RunFrames(1);
    ioGame.Fingers().Press("Fire1");
    ioGame.RunFrames(inThrustFrames);
    ioGame.Fingers().Release("Fire1");
    ioGame.Fingers().SetAxis("Vertical", 0.0f);
    ioGame.RunFrames(1);
    EXPECT_FALSE(player::Motor().m_IsGrounded);
    EXPECT_TRUE(Marker().ShowsLanding()) << "a ring while something lies below the path";
    const lj::Vec3 ring = Marker().LandingPoint();
    for (int frame = 0; frame < 300 && !player::Motor().m_IsGrounded; ++frame) ioGame.RunFrames(1);
    return ring;
}

} // namespace

TEST(LandingCues, TheRingLiesWhereTheCharacterThenComesDown) {
    struct Case {
        const char* name;
        int thrustFrames;
        float stick;
    };
    for (const Case c : {Case{"on the spot", 0, 0.0f}, Case{"a short hop forward", 6, 0.0f}}) {
        SCOPED_TRACE(c.name);
        PlayHarness game;
        player::StartRun(game);
        Settle(game);
        const lj::Vec3 ring = JumpAndLetGo(game, c.thrustFrames, c.stick);
        ASSERT_TRUE(player::Motor().m_IsGrounded);
        const lj::Vec3 feet = player::Feet();
        EXPECT_LT(player::Flat(ring, feet), 0.3f)
            << "ring " << ring.x << ", " << ring.z << " feet " << feet.x << ", " << feet.z;
        EXPECT_NEAR(ring.y, feet.y, 0.15f) << "on the surface landed on";
        EXPECT_FALSE(Marker().ShowsLanding()) << "gone on the ground";
    }
}

TEST(LandingCues, NoRingOverTheVoidAndNoneOutsideARun) {
    PlayHarness game;
    game.RunToMainMenu();
    game.RunSeconds(0.5);
    EXPECT_FALSE(Marker().ShowsLanding());
    EXPECT_FALSE(Marker().ShowsEdge());

    // Straight down from high above the level's far side there is nothing to land on.
    player::StartRun(game);
    Settle(game);
    lj::Vec3 landing(0.0f);
    EXPECT_FALSE(Marker().PredictLanding({-200.0f, 40.0f, -200.0f}, lj::Vec3(0.0f), {0.0f, -19.62f, 0.0f}, landing));
    EXPECT_TRUE(Marker().PredictLanding(player::Feet() + lj::Vec3(0.0f, 2.0f, 0.0f), lj::Vec3(0.0f),
                                        {0.0f, -19.62f, 0.0f}, landing));
    EXPECT_NEAR(landing.y, player::Feet().y, 0.1f);
}

TEST(LandingCues, InTheAirWithNothingBelowThePathThrustPulses) {
    PlayHarness game;
    player::StartRun(game);
    Settle(game);
    const lj::Vec3 pad = player::Feet();
    const lj::Transform& thrust = player::Motor().ThurstButton->GetTransform();
    // High over the open sky beside the level: no ring, and THRUST says what to do.
    player::Body().Teleport(pad + lj::Vec3(-60.0f, 6.0f, -60.0f), player::Handler().GetTransform().Rotation(),
                            lj::RigidBody::TeleportVelocity::Clear);
    float biggest = 1.0f;
    for (int frame = 0; frame < 20; ++frame) {
        game.RunFrames(1);
        biggest = std::max(biggest, thrust.LocalScale().x);
    }
    EXPECT_FALSE(Marker().ShowsLanding());
    EXPECT_TRUE(Marker().ThrustPulses());
    EXPECT_GT(biggest, 1.05f);
    // Over the pad the ring is back and the pulse stops.
    player::Body().Teleport(pad + lj::Vec3(0.0f, 4.0f, 0.0f), player::Handler().GetTransform().Rotation(),
                            lj::RigidBody::TeleportVelocity::Clear);
    game.RunFrames(3);
    EXPECT_TRUE(Marker().ShowsLanding());
    EXPECT_FALSE(Marker().ThrustPulses());
    EXPECT_FLOAT_EQ(thrust.LocalScale().x, 1.0f);
}

TEST(LandingCues, RunningTowardAnEdgeWarnsOnTheLipInTimeToJumpAndPulsesJump) {
    PlayHarness game;
    player::StartRun(game);
    Settle(game);
    const lj::Transform& jump = player::Motor().JumpButton->GetTransform();
    EXPECT_FALSE(Marker().ShowsEdge()) << "standing still in the middle of the pad";
    EXPECT_FALSE(Marker().JumpPulses());
    game.Fingers().SetAxis("Vertical", 1.0f);
    int warnedFrame = -1;
    float biggest = 1.0f;
    int frame = 0;
    for (; frame < 240 && player::Motor().m_IsGrounded; ++frame) {
        game.RunFrames(1);
        if (!Marker().ShowsEdge()) continue;
        if (warnedFrame < 0) {
            warnedFrame = frame;
            const lj::Vec3 lip = Marker().EdgeRing->GetTransform().Position();
            EXPECT_LT(player::Flat(lip, player::Feet()), Marker().EdgeReach() + 0.05f)
                << lip.x << " " << lip.y << " " << lip.z << " feet " << player::Feet().x << " " << player::Feet().y
                << " " << player::Feet().z;
        }
        EXPECT_TRUE(Marker().JumpPulses());
        biggest = std::max(biggest, jump.LocalScale().x);
    }
    game.Fingers().SetAxis("Vertical", 0.0f);
    ASSERT_GE(warnedFrame, 0) << "no warning before the feet went over";
    // At full run the warning comes at least a third of a second before the feet leave the lip,
    // time for a thumb to reach JUMP; a ring a few frames ahead is too late to act on.
    EXPECT_GE(frame - warnedFrame, 20) << "warned at frame " << warnedFrame << ", over the edge at " << frame;
    EXPECT_GT(biggest, 1.05f) << "JUMP pulsed";

    // Off the ground the warning and the pulse stop, and the button is its own size again.
    game.RunFrames(2);
    EXPECT_FALSE(Marker().ShowsEdge());
    EXPECT_FALSE(Marker().JumpPulses());
    EXPECT_FLOAT_EQ(jump.LocalScale().x, 1.0f);
}

TEST(LandingCues, RunningAtAnEdgeTheRingShowsWhereAJumpNowComesDown) {
    PlayHarness game;
    // The jump as the motor makes it: on a first mission the jump aim would carry it to the way.
    game.Store("TUTORIAL", 1);
    player::StartRun(game);
    Settle(game);
    // Straight ahead across a one-unit gap from the pad's edge, a ledge at the pad's height; the
    // camera settles behind the turned character, so the stick runs him that way.
    player::Handler().GetTransform().SetRotation(lj::Euler(0.0f, 0.0f, 0.0f));
    game.RunSeconds(2.0);
    const lj::Vec3 start = player::Feet();
    const lj::Vec3 ahead = player::Handler().GetTransform().Forward();
    game.Scene().Instantiate(*player::Level().LedgeTemplate, start + ahead * 5.0f - lj::Vec3(0.0f, 0.5f, 0.0f),
                             lj::IdentityRotation());
    game.RunFrames(2);
    EXPECT_FALSE(Marker().ShowsLanding()) << "standing still, no ring";

    game.Fingers().SetAxis("Vertical", 1.0f);
    lj::Vec3 ring(0.0f);
    for (int frame = 0; frame < 120 && player::Motor().m_IsGrounded; ++frame) {
        game.RunFrames(1);
        if (Marker().PreviewsJump()) {
            ASSERT_TRUE(Marker().ShowsLanding());
            ring = Marker().LandingPoint();
            break;
        }
    }
    ASSERT_TRUE(Marker().PreviewsJump()) << "no ring before the edge";
    EXPECT_GT(glm::dot(ring - start, ahead), 3.5f) << "the ring is on the ledge across the gap";
    game.Fingers().Tap("Jump");
    game.Fingers().SetAxis("Vertical", 0.0f);
    for (int frame = 0; frame < 20 && player::Motor().m_IsGrounded; ++frame) game.RunFrames(1);
    for (int frame = 0; frame < 180 && !player::Motor().m_IsGrounded; ++frame) game.RunFrames(1);
    ASSERT_TRUE(player::Motor().m_IsGrounded);
    EXPECT_LT(player::Flat(ring, player::Feet()), 0.5f)
        << "ring " << ring.x << ", " << ring.z << " feet " << player::Feet().x << ", " << player::Feet().z;
    EXPECT_NEAR(ring.y, player::Feet().y, 0.15f);
}
