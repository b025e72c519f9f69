// Coming down with the feet's centre just past a ledge's lip: the character is drawn onto the
// ledge instead of sliding off the corner, while a walk off an edge still goes over it.
#include "PlayerSteps.h"

#include "game/player/EdgeGuard.h"
#include "game/player/JumpAim.h"
#include "game/player/LipCatch.h"
#include "physics/PhysicsWorld.h"

#include <cmath>

namespace {

void Settle(PlayHarness& ioGame) {
    for (int frame = 0; frame < 180 && !player::Motor().m_IsGrounded; ++frame) ioGame.RunFrames(1);
    ioGame.RunSeconds(0.5);
}

// Out in the open sky behind the start pad, away from the level's ledges.
const lj::Vec3 kAway(-0.7071f, 0.0f, -0.7071f);

// On the start pad, turned toward the open sky with the camera settled behind him, so that the
// stick runs him that way; where his feet stand.
lj::Vec3 FacingTheOpenSky(PlayHarness& ioGame) {
    player::StartRun(ioGame);
    Settle(ioGame);
    const lj::Vec3 pad = player::Feet();
    player::Handler().GetTransform().SetRotation(lj::LookRotation(kAway));
    ioGame.RunSeconds(2.0);
    return pad;
}

// How far from inCentre, along inOut, the ledge's top ends.
float LipFrom(PlayHarness& ioGame, const lj::Vec3& inCentre, const lj::Vec3& inOut) {
    lj::QueryFilter filter;
    filter.hitTriggers = false;
    filter.ignoreBody = &player::Body();
    lj::RaycastHit hit;
    float lip = 0.0f;
    while (lip < 5.0f &&
           ioGame.App().Services().Physics().Raycast(inCentre + inOut * (lip + 0.01f) + lj::Vec3(0.0f, 1.0f, 0.0f),
                                                     lj::Vec3(0.0f, -1.0f, 0.0f), 1.5f, hit, filter))
        lip += 0.01f;
    return lip;
}

} // namespace

TEST(LipCatch, FeetComingDownJustPastALipLandOnTheLedgeUnlessTheyAreLeavingIt) {
    struct Case {
        float pastLip;     // the feet's centre beyond the near edge, units
        float speedOut;    // moving away from the ledge at this speed (toward it when negative)
        bool lands;        // false: a hop down off it or a flight on over it, let go
        float drop = 0.8f; // from this high above the top: from 12 up it falls 0.4 a step there
    };
    for (const Case c : {Case{0.05f, 0.0f, true}, Case{0.15f, 0.0f, true}, Case{0.25f, 0.0f, true},
                         Case{0.15f, -1.0f, true}, Case{0.15f, 1.5f, false}, Case{0.25f, 0.0f, true, 12.0f}}) {
        SCOPED_TRACE(testing::Message() << "past the lip " << c.pastLip << ", outward " << c.speedOut << ", from "
                                        << c.drop);
        PlayHarness game;
        player::StartRun(game);
        Settle(game);
        const lj::Vec3 pad = player::Feet();
        const lj::Vec3 centre = pad + kAway * 14.0f; // a 3-wide ledge, its top at the pad's height
        game.Scene().Instantiate(*player::Level().LedgeTemplate, centre - lj::Vec3(0.0f, 0.5f, 0.0f),
                                 lj::IdentityRotation());
        const lj::Vec3 edgeNormal(0.0f, 0.0f, 1.0f); // the ledge's side facing +z, axis-aligned
        game.RunFrames(1);
        const float lip = LipFrom(game, centre, edgeNormal);
        // Dropped under the air's pull (twice the scene's), so that it meets the top's height that
        // far past the lip.
        const float fall = std::sqrt(2.0f * c.drop / (2.0f * 9.81f));
        const lj::Vec3 above =
            centre + edgeNormal * (lip + c.pastLip - c.speedOut * fall) + lj::Vec3(0.0f, c.drop, 0.0f);
        player::Body().Teleport(above, lj::IdentityRotation(), lj::RigidBody::TeleportVelocity::Clear);
        player::Body().SetVelocity(edgeNormal * c.speedOut);
        bool caught = false;
        for (int frame = 0; frame < 120; ++frame) {
            game.RunFrames(1);
            caught = caught || player::Handler().GetComponent<LipCatch>()->Caught();
        }
        if (!c.lands) {
            EXPECT_FALSE(caught);
            EXPECT_LT(player::Feet().y, pad.y - 2.0f);
            continue;
        }
        EXPECT_TRUE(caught);
        EXPECT_TRUE(player::Motor().m_IsGrounded);
        EXPECT_NEAR(player::Feet().y, pad.y, 0.15f) << "on the ledge's top, not below it";
        EXPECT_LT(player::Flat(player::Feet(), centre), lip + 0.02f) << "the ledge under the feet's centre, not a rim";
        EXPECT_TRUE(GameManager::Instance()->IsGameRunning);
    }
}

TEST(LipCatch, AWalkOffTheEdgeGoesOverIt) {
    PlayHarness game;
    game.Store("TUTORIAL", 1); // off: no guard at the lip
    const lj::Vec3 pad = FacingTheOpenSky(game);
    game.Fingers().SetAxis("Vertical", 1.0f);
    game.RunSeconds(2.5);
    game.Fingers().SetAxis("Vertical", 0.0f);
    EXPECT_FALSE(player::Handler().GetComponent<LipCatch>()->Caught());
    EXPECT_LT(player::Feet().y, pad.y - 2.0f) << "the pad let him go";
}

TEST(LipCatch, AJumpAtTheEdgeIntoTheSideOfAHigherLedgeEndsOnTopOrBackWhereItLeft) {
    // A first-time player jumps where the pad ends. Up close the body meets the higher ledge's
    // side and slides up it; the rim holds it once the feet rise past the top, and on the first
    // missions a top a little above the jump's peak is climbed onto.
    struct Case {
        float gap;            // from the pad's edge to the higher ledge's side
        float rise;           // the higher ledge's top above the pad's
        float expectUp;       // where the feet end: on top of it, 0 back on the pad, below 0 in the gap
        int32_t tutorial = 0; // stored: 0 on, as on a first mission
    };
    for (const Case c :
         {Case{0.3f, 3.0f, 0.0f}, Case{1.0f, 3.0f, 3.0f}, Case{1.4f, 3.0f, 3.0f}, Case{2.2f, 3.0f, 3.0f},
          Case{1.0f, 3.6f, 3.6f}, Case{2.2f, 3.6f, 3.6f}, Case{1.0f, 4.5f, 0.0f}, Case{1.0f, 3.6f, -1.0f, 1}}) {
        SCOPED_TRACE(testing::Message() << "gap " << c.gap << ", rise " << c.rise << ", tutorial " << c.tutorial);
        PlayHarness game;
        game.Store("TUTORIAL", c.tutorial);
        const lj::Vec3 pad = FacingTheOpenSky(game);
        // The lip alone: the jump aim would turn the jump toward the level's own way.
        player::Handler().GetComponent<JumpAim>()->reach = 0.0f;
        const float lip = LipFrom(game, pad, kAway);
        game.Scene().Instantiate(*player::Level().LedgeTemplate,
                                 pad + kAway * (lip + c.gap + 1.5f) + lj::Vec3(0.0f, c.rise - 0.5f, 0.0f),
                                 lj::LookRotation(kAway));
        game.RunFrames(2);
        game.Fingers().SetAxis("Vertical", 1.0f);
        for (int frame = 0; frame < 200 && glm::dot(player::Feet() - pad, kAway) < lip - 0.15f; ++frame)
            game.RunFrames(1);
        game.Fingers().Tap("Jump");
        // The stick stays forward until he is down, as a player's thumb does.
        for (int frame = 0; frame < 120; ++frame) {
            game.RunFrames(1);
            if (frame > 10 && player::Motor().m_IsGrounded) break;
        }
        game.Fingers().SetAxis("Vertical", 0.0f);
        game.RunSeconds(1.0);
        if (c.expectUp < 0.0f) {
            EXPECT_LT(player::Feet().y, pad.y - 2.0f) << "down the rock into the gap";
            continue;
        }
        EXPECT_TRUE(player::Motor().m_IsGrounded);
        EXPECT_NEAR(player::Feet().y - pad.y, c.expectUp, 0.1f);
    }
}

TEST(EdgeGuard, OnTheFirstMissionsARunAtALipOverOpenSkyStopsThereUntilHeldAgainstItForASecond) {
    PlayHarness game;
    const lj::Vec3 pad = FacingTheOpenSky(game);
    const float lip = LipFrom(game, pad, kAway);
    const EdgeGuard& guard = *player::Handler().GetComponent<EdgeGuard>();
    game.Fingers().SetAxis("Vertical", 1.0f);
    for (int frame = 0; frame < 90 && !guard.Holding(); ++frame) game.RunFrames(1);
    ASSERT_TRUE(guard.Holding());
    game.RunSeconds(guard.holdSeconds * 0.7);
    EXPECT_TRUE(guard.Holding());
    EXPECT_NEAR(player::Feet().y, pad.y, 0.05f) << "still on the pad";
    EXPECT_NEAR(glm::dot(player::Feet() - pad, kAway), lip, 0.3f) << "stopped at the lip";

    // Let go and push again: the count starts afresh, then a second against the lip steps off.
    game.Fingers().SetAxis("Vertical", 0.0f);
    game.RunSeconds(0.3);
    game.Fingers().SetAxis("Vertical", 1.0f);
    game.RunSeconds(guard.holdSeconds * 0.7);
    EXPECT_NEAR(player::Feet().y, pad.y, 0.05f);
    game.RunSeconds(0.3 * guard.holdSeconds + 0.6);
    EXPECT_LT(player::Feet().y, pad.y - 1.0f) << "a second against the lip steps off: leaving stays a choice";
}

TEST(EdgeGuard, ALipWithALedgeAStepBelowIsSteppedOffAndNoGuardHoldsWithTheTutorialOff) {
    struct Case {
        int32_t tutorial; // stored: 0 is on
        float ledgeBelow; // how far below the pad a ledge stands past the lip; 0 none
        bool held;
    };
    for (const Case c : {Case{0, 3.5f, false}, Case{0, 14.0f, true}, Case{1, 0.0f, false}}) {
        SCOPED_TRACE(testing::Message() << "tutorial " << c.tutorial << ", ledge below " << c.ledgeBelow);
        PlayHarness game;
        game.Store("TUTORIAL", c.tutorial);
        const lj::Vec3 pad = FacingTheOpenSky(game);
        const float lip = LipFrom(game, pad, kAway);
        if (c.ledgeBelow > 0.0f)
            game.Scene().Instantiate(*player::Level().LedgeTemplate,
                                     pad + kAway * (lip + 1.0f) - lj::Vec3(0.0f, c.ledgeBelow, 0.0f),
                                     lj::LookRotation(kAway));
        game.RunFrames(2);
        game.Fingers().SetAxis("Vertical", 1.0f);
        bool held = false;
        // Until he is over the pad's lip (the ledge below has a lip of its own).
        for (int frame = 0; frame < 240 && player::Feet().y > pad.y - 1.0f; ++frame) {
            game.RunFrames(1);
            held = held || player::Handler().GetComponent<EdgeGuard>()->Holding();
        }
        EXPECT_EQ(held, c.held);
        EXPECT_LT(player::Feet().y, pad.y - 1.0f) << "over the lip, at once or after the hold";
    }
}
