// The motor on the real character: probe lengths, the jump's gate, the pull in the air and thrust.
#include "PlayerSteps.h"

#include "animation/Animator.h"
#include "animation/ParticleEffect.h"
#include "animation/Trail.h"
#include "game/screens/UIManager.h"

namespace {

using player::Body;
using player::Motor;

// The condition is tested before each frame, and running out of frames is not reported, so callers
// check the state they waited for afterwards.
void RunUntil(PlayHarness& ioGame, int inMaxFrames, const std::function<bool()>& inDone) {
    for (int frame = 0; frame < inMaxFrames && !inDone(); ++frame) ioGame.RunFrames(1);
}

void StartStanding(PlayHarness& ioGame) {
    player::StartRun(ioGame);
    RunUntil(ioGame, 120, [] { return Motor().m_IsGrounded; });
    // The touchdown itself takes a moment during which a jump is dropped, so the tests start only
    // after it has passed.
    ioGame.RunSeconds(0.4);
    ASSERT_TRUE(Motor().m_IsGrounded);
}

} // namespace

TEST(Motor, AJumpShortensTheProbeWhileRisingAndRestoresItWhileFalling) {
    PlayHarness game;
    ASSERT_NO_FATAL_FAILURE(StartStanding(game));
    const float original = Motor().m_OrigGroundCheckDistance;
    // The play-next button lengthens it; it stays until the first airborne step.
    Motor().m_GroundCheckDistance = 0.3f;
    // Standing still must leave the lengthened probe alone; only leaving the ground may change it.
    game.RunSeconds(0.3);
    EXPECT_FLOAT_EQ(Motor().m_GroundCheckDistance, 0.3f);

    game.Fingers().Tap("Jump");
    RunUntil(game, 10, [] { return !Motor().m_IsGrounded; });
    ASSERT_FALSE(Motor().m_IsGrounded);
    EXPECT_GT(Body().Velocity().y, 10.0f);
    EXPECT_FLOAT_EQ(Motor().m_GroundCheckDistance, 0.1f) << "the jump itself sets the probe";
    // The probe goes through two values: the jump sets 0.1, and the airborne steps while rising
    // then cut it to 0.01. Checking after the first airborne frame and again two frames later sees
    // both.
    game.RunFrames(2);
    EXPECT_FLOAT_EQ(Motor().m_GroundCheckDistance, 0.01f) << "rising: the probe must not find the ledge just left";
    EXPECT_FALSE(UIManager::Instance()->JumpButton->IsActiveSelf());
    EXPECT_TRUE(UIManager::Instance()->ThurstButton->IsActiveSelf());
    EXPECT_TRUE(Motor().LeftJetPack->IsPlaying());

    RunUntil(game, 120, [] { return Body().Velocity().y < -0.5f; });
    // One more frame lets the motor act on the falling speed the wait has just seen.
    game.RunFrames(1);
    EXPECT_FLOAT_EQ(Motor().m_GroundCheckDistance, original);
    RunUntil(game, 120, [] { return Motor().m_IsGrounded; });
    EXPECT_TRUE(Motor().m_IsGrounded) << "it lands back on the pad";
    EXPECT_TRUE(Motor().LeftJetPack->IsStopped());
    EXPECT_EQ(Motor().Trail->GetTransform().LocalScale().y, 0.0f);
}

TEST(Motor, ABodyRestingWithAHairOfUpwardSpeedStillFindsTheGround) {
    PlayHarness game;
    ASSERT_NO_FATAL_FAILURE(StartStanding(game));
    // As after some landings: the probe short, the contact nudging the body up by a hair.
    Motor().m_GroundCheckDistance = 0.01f;
    bool grounded = false;
    for (int frame = 0; frame < 30 && !grounded; ++frame) {
        // Set anew before every frame, because a single 0.02 s step of gravity takes off about
        // 0.2, far more than this 0.001. A motor that took any upward speed for rising would keep
        // the probe at 0.01 and might never find the pad.
        Body().SetVelocity(lj::Vec3(0.0f, 0.001f, 0.0f));
        game.RunFrames(1);
        grounded = Motor().m_IsGrounded;
    }
    EXPECT_TRUE(grounded) << "standing on the pad, the jump button must come back";
    EXPECT_TRUE(UIManager::Instance()->JumpButton->IsActiveSelf());
}

TEST(Motor, ACapsuleRestingAcrossACrackBetweenTwoLedgesCanJump) {
    PlayHarness game;
    ASSERT_NO_FATAL_FAILURE(StartStanding(game));
    // Two ledges of the level side by side, a crack narrower than the capsule between them: the
    // ray down the middle finds nothing, yet the pilot rests on both rims.
    LevelGenerator& level = player::Level();
    ASSERT_GE(level.ledges.size(), 3u);
    const float width = level.ledges[1]->GetTransform().LossyScale().x;
    const lj::Vec3 middle(40.0f, 30.0f, 40.0f);
    level.ledges[1]->GetTransform().SetLocalPosition(middle - lj::Vec3(width * 0.5f + 0.2f, 0.0f, 0.0f));
    // Each centre lies half a width plus 0.2 from the middle, so the facing rims are 0.2 to either
    // side and the crack is 0.4 wide.
    level.ledges[2]->GetTransform().SetLocalPosition(middle + lj::Vec3(width * 0.5f + 0.2f, 0.0f, 0.0f));
    const float top = middle.y + level.ledges[1]->GetTransform().LossyScale().y * 0.5f;
    // The feet start 0.3 above the ledges' top and without speed, so the character drops straight
    // onto the crack.
    player::Handler().GetTransform().SetLocalPosition({middle.x, top + 0.3f, middle.z});
    Body().SetVelocity(lj::Vec3(0.0f));
    RunUntil(game, 90, [] { return Motor().m_IsGrounded; });
    EXPECT_TRUE(Motor().m_IsGrounded) << "resting at " << player::Feet().y << " over a crack";
    // Being grounded must last, not just flicker on for the one frame that ended the wait.
    game.RunSeconds(0.5);
    EXPECT_TRUE(Motor().m_IsGrounded);
    EXPECT_TRUE(UIManager::Instance()->JumpButton->IsActiveSelf());
    game.Fingers().Tap("Jump");
    RunUntil(game, 10, [] { return Body().Velocity().y > 5.0f; });
    EXPECT_GT(Body().Velocity().y, 5.0f) << "the jump lifts the pilot out of the crack";
}

TEST(Motor, AJumpPressedWhileStillLandingIsDropped) {
    PlayHarness game;
    ASSERT_NO_FATAL_FAILURE(StartStanding(game));
    game.Fingers().Tap("Jump");
    // Wait for the take-off first: the character is still grounded right after the tap, so the
    // wait for the landing would otherwise end at once.
    RunUntil(game, 10, [] { return !Motor().m_IsGrounded; });
    RunUntil(game, 180, [] { return Motor().m_IsGrounded; });
    ASSERT_TRUE(Motor().m_IsGrounded);
    const lj::Animator& animator = *Motor().GetComponent<lj::Animator>();
    game.RunFrames(1);
    // A precondition: if the animator were already back in this state, the second tap would be a
    // valid jump and the test would prove nothing.
    ASSERT_FALSE(animator.IsInState("Grounded")) << "the landing takes a moment";

    game.Fingers().Tap("Jump");
    game.RunFrames(3);
    EXPECT_TRUE(Motor().m_IsGrounded);
    EXPECT_LT(Body().Velocity().y, 1.0f);
    // Long enough for the landing to finish; a request that had been kept would lift the character
    // now.
    game.RunSeconds(0.5);
    EXPECT_TRUE(Motor().m_IsGrounded) << "the request is not kept for later";
}

TEST(Motor, InTheAirThePullIsTwiceGravityAndThrustPushesAlongTheFacingEachFrame) {
    PlayHarness game;
    ASSERT_NO_FATAL_FAILURE(StartStanding(game));
    game.Fingers().Tap("Jump");
    RunUntil(game, 10, [] { return !Motor().m_IsGrounded; });
    game.RunFrames(2);

    const float upBefore = Body().Velocity().y;
    game.RunSeconds(0.2);
    // Twice 9.81 over 0.2 s takes about 3.92 off the upward speed; plain gravity would take only
    // 1.96, well outside the tolerance.
    EXPECT_NEAR(Body().Velocity().y - upBefore, -2.0f * 9.81f * 0.2f, 0.25f);

    // The facing is taken once, before the thrust, and both speeds are projected onto it, so the
    // fall does not enter the result.
    const lj::Vec3 facing = player::Handler().GetTransform().Forward();
    const float forwardBefore = glm::dot(Body().Velocity(), facing);
    game.Fingers().Press("Fire1");
    constexpr int kFrames = 12;
    game.RunFrames(kFrames);
    game.Fingers().Release("Fire1");
    // Thrust acts as an impulse per rendered frame, not per physics step: each of the 12 frames
    // adds power divided by mass.
    const float expected = kFrames * Motor().m_ThurstPower / Body().Mass();
    EXPECT_NEAR(glm::dot(Body().Velocity(), facing) - forwardBefore, expected, expected * 0.1f);
}

TEST(Motor, OutsideARunNoJumpIsReadButTheStickStillTurnsTheCharacter) {
    PlayHarness game;
    game.RunToMainMenu();
    RunUntil(game, 120, [] { return Motor().m_IsGrounded; });
    ASSERT_FALSE(GameManager::Instance()->IsGameRunning);
    const lj::Vec3 standing = player::Feet();
    const lj::Quat facing = player::Handler().GetTransform().Rotation();

    game.Fingers().Tap("Jump");
    game.Fingers().SetAxis("Horizontal", 1.0f);
    game.RunSeconds(0.5);
    game.Fingers().SetAxis("Horizontal", 0.0f);
    EXPECT_TRUE(Motor().m_IsGrounded);
    // The absolute value treats a quaternion and its negative as one rotation. A dot product under
    // 0.999 means a turn of more than about 5 degrees.
    EXPECT_LT(std::abs(glm::dot(player::Handler().GetTransform().Rotation(), facing)), 0.999f) << "it turned";
    EXPECT_LT(player::Flat(player::Feet(), standing), 0.05f) << "the menu pose does not run";
}
