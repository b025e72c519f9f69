// A mission played, passed and failed on the real scene with real physics, the character driven
// only through the named axes and buttons.
#include "PlayerSteps.h"
#include "Steering.h"

#include "game/level/Ledge.h"
#include "game/screens/UIManager.h"
#include "input/TouchControls.h"
#include "ui/UiPlacement.h"
#include "ui/UiSystem.h"

#include <algorithm>
#include <vector>

namespace {

using player::Feet;
using player::Level;

// A layout at level 1 whose box ledge takes several hops, up the layers, to reach.
constexpr uint32_t kMissionSeed = 10;

// Runs until inDone says so or the time is up; the hand steers before every frame.
template <class Done>
void PlayUntil(PlayHarness& ioGame, Steering& ioHand, double inSeconds, Done&& inDone) {
    // Time is counted in frames at 60 per second, so 90 s allows 5400 of them. The condition is
    // tested before each frame, so nothing more runs once it holds.
    for (int frame = 0; frame < static_cast<int>(inSeconds * 60.0) && !inDone(); ++frame) {
        ioHand.Steer();
        ioGame.RunFrames(1);
    }
    // Let go on a timeout as well, or the axes would stay held for the rest of the test. The
    // caller is not told which of the two ended the loop and has to check for itself.
    ioHand.Release();
}

// Stands the character still until it has landed on the start pad.
void Settle(PlayHarness& ioGame) {
    for (int frame = 0; frame < 120 && !player::Motor().m_IsGrounded; ++frame) ioGame.RunFrames(1);
    ioGame.RunSeconds(0.3);
    // A fatal failure only leaves this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
    // to stop the test too.
    ASSERT_TRUE(player::Motor().m_IsGrounded);
}

} // namespace

TEST(Mission, SteeredByTheAxesAndButtonsTheCharacterCollectsTheBoxAndPassesLevelOneOnce) {
    PlayHarness game({.seed = kMissionSeed, .prepareStore = {}});
    player::StartRun(game);
    ASSERT_NO_FATAL_FAILURE(Settle(game));
    GameManager& manager = *GameManager::Instance();
    // The counters see only what is raised after they are attached, so they go on before the
    // character starts to move.
    const auto passes = player::Count(manager.OnLevelCompletion);
    const auto failures = player::Count(manager.OnGameOver);
    ASSERT_EQ(Level().BoxLedges.size(), 1u);

    Steering hand(game);
    ASSERT_TRUE(hand.PlanTo(Level().BoxLedges[0]->Owner())) << "the seed's layout has no way to its box";
    EXPECT_GE(hand.Route().size(), 3u) << "the way should take more than one hop";
    // Ending on a failure as well reports a fall at once, with the feet where it happened, instead
    // of steering on for the full 90 s.
    PlayUntil(game, hand, 90.0, [&] { return *passes > 0 || *failures > 0; });

    EXPECT_EQ(*failures, 0) << "fell at " << Feet().x << ", " << Feet().y << ", " << Feet().z;
    EXPECT_EQ(*passes, 1);
    EXPECT_EQ(game.Stored("LEVEL", 0), 2);
    EXPECT_FALSE(manager.IsGameRunning);
    EXPECT_TRUE(player::Body().IsKinematic()) << "the character freezes when the level is complete";
    EXPECT_EQ(player::EffectPlays(game, 1), 1) << "the pickup's explosion, below displayed level 10";
    // Searches the scene afresh on each call, so the same lambda can show the effect present and
    // later gone.
    auto effects = [&] {
        std::vector<lj::SceneObject*> found;
        game.Scene().FindAll("BoxPickupEffect", found);
        return found.size();
    };
    EXPECT_EQ(effects(), 1u);
    game.RunSeconds(1.0);
    EXPECT_EQ(*passes, 1) << "the level is complete exactly once";
    EXPECT_TRUE(game.IsShown(GameScreens::MissionPassedScreen));
    EXPECT_EQ(effects(), 1u);
    // With the second already run this makes 2.1 s, just past the effect's 2 s life; the check
    // before it, at about 1 s, shows that it does not go early.
    game.RunSeconds(1.1);
    EXPECT_EQ(effects(), 0u) << "the effect goes 2 s after it came, the level over or not";
}

TEST(Mission, RunningOffTheStartPadFailsTheRunOnceBelowTheDeadZone) {
    PlayHarness game;
    player::StartRun(game);
    ASSERT_NO_FATAL_FAILURE(Settle(game));
    GameManager& manager = *GameManager::Instance();
    float heightAtFailure = 0.0f;
    bool runningAtFailure = false;
    int failures = 0;
    // The height and the running flag are sampled inside the event, because by the time the loop
    // ends the flag has been cleared and the body may have moved.
    manager.OnGameOver.AddListener([&] {
        ++failures;
        heightAtFailure = Feet().y;
        runningAtFailure = manager.IsGameRunning;
    });

    Steering hand(game);
    const lj::Vec2 away = hand.ClearWayDown();
    // A zero vector means that no clear way off the pad was found; walking along it would only run
    // out the 8 s.
    ASSERT_GT(glm::length(away), 0.0f);
    for (int frame = 0; frame < 60 * 8 && failures == 0; ++frame) {
        hand.Walk(away);
        game.RunFrames(1);
    }
    hand.Release();
    // The extra second gives a repeated failure time to show while the character is below the dead
    // zone.
    game.RunSeconds(1.0);

    EXPECT_EQ(failures, 1);
    EXPECT_LT(heightAtFailure, PlayerControllerHandler::kDeadZoneHeight);
    // At 60 checks per second a margin of 1 allows for a fall of up to 60 units per second.
    EXPECT_GT(heightAtFailure, PlayerControllerHandler::kDeadZoneHeight - 1.0f) << "the check runs every frame";
    EXPECT_TRUE(runningAtFailure) << "the listeners run while the run still counts as going";
    EXPECT_FALSE(manager.IsGameRunning);
    EXPECT_EQ(player::EffectPlays(game, 8), 1);
    EXPECT_TRUE(player::Body().IsKinematic());
    EXPECT_FALSE(UIManager::Instance()->ControlCanvas->IsActiveSelf());
}

TEST(Mission, AContinuePutsTheCharacterOnTheLastLedgeItLandedOnFacingTheStartRotation) {
    PlayHarness game({.seed = kMissionSeed, .prepareStore = {}});
    player::StartRun(game);
    ASSERT_NO_FATAL_FAILURE(Settle(game));
    GameManager& manager = *GameManager::Instance();
    const auto failures = player::Count(manager.OnGameOver);

    // One hop onto the first ledge of the way to the box, then off its far side into the void.
    Steering hand(game);
    ASSERT_TRUE(hand.PlanTo(Level().BoxLedges[0]->Owner()));
    // The route holds indices into the platforms. Entry 0 is the platform the character starts
    // from, so entry 1 is the first ledge to hop to.
    const Steering::Platform& first = hand.Platforms()[static_cast<size_t>(hand.Route()[1])];
    const lj::Vec3 anchor = first.object->GetComponent<Ledge>()->PlayerPosition->Position();
    ASSERT_TRUE(hand.PlanTo(*first.object));
    // Both conditions are needed: the character is already grounded on the start pad, and in
    // flight it may be above the goal without having landed.
    PlayUntil(game, hand, 20.0,
              [&] { return player::Motor().m_IsGrounded && hand.PlatformUnderFeet() == hand.Route().back(); });
    game.RunSeconds(0.3);
    ASSERT_EQ(manager.LastLedgePlayerUsed, anchor) << "landing records the ledge's anchor";

    const lj::Vec2 away = hand.ClearWayDown();
    ASSERT_GT(glm::length(away), 0.0f);
    for (int frame = 0; frame < 60 * 8 && *failures == 0; ++frame) {
        hand.Walk(away);
        game.RunFrames(1);
    }
    hand.Release();
    ASSERT_EQ(*failures, 1);
    // Copies the positions themselves, since the ledge objects could be moved in place and
    // comparing pointers would not show it.
    std::vector<lj::Vec3> layout;
    for (const lj::SceneObject* ledge : Level().ledges) layout.push_back(ledge->GetTransform().Position());

    // The continue offer, paid with a heart.
    game.Store("HEART", 1);
    game.RunSeconds(0.8);
    ASSERT_TRUE(game.Tap("HeartButton"));
    // A single frame keeps the character practically where the continue put it, hence the
    // tolerance of 0.01; after 1.5 s of physics below, 0.2 is allowed.
    game.RunFrames(1);
    EXPECT_TRUE(manager.IsGameRunning);
    EXPECT_LT(player::Flat(Feet(), anchor), 0.01f);
    EXPECT_NEAR(Feet().y, anchor.y, 0.01f);
    const lj::Quat facing = player::Handler().GetTransform().Rotation();
    // A quaternion and its negative describe the same rotation, so a dot product of -1 counts as
    // equal too.
    EXPECT_NEAR(std::abs(glm::dot(facing, player::Handler().defaultRot)), 1.0f, 1e-4f);

    game.RunSeconds(1.5);
    EXPECT_TRUE(player::Motor().m_IsGrounded) << "it stands on the ledge again";
    EXPECT_LT(player::Flat(Feet(), anchor), 0.2f);
    // The body is frozen when a run fails, so the continue has to release it or the character
    // could not move again.
    EXPECT_FALSE(player::Body().IsKinematic());
    std::vector<lj::Vec3> after;
    for (const lj::SceneObject* ledge : Level().ledges) after.push_back(ledge->GetTransform().Position());
    EXPECT_EQ(after, layout) << "a continue keeps the level";
}

// A thumb on the on-screen stick, as on a phone (or the mouse as a finger): a push of a third of
// the base's radius walks, one to the rim runs at full speed, and letting go stops.
TEST(Mission, AThumbOnTheStickRunsTheCharacterAsFarAsItPushes) {
    PlayHarness game;
    player::StartRun(game);
    ASSERT_NO_FATAL_FAILURE(Settle(game));
    lj::UiSystem& ui = game.App().Services().Ui();
    std::vector<lj::SceneObject*> sticks;
    game.Scene().FindAll("Stick", sticks);
    ASSERT_FALSE(sticks.empty());
    const lj::Rect base = lj::UiPlacement::Of(*sticks.front(), ui.ScreenSize()).ScreenRect();
    const lj::Vec2 centre = base.Center();
    const float rim = 0.5f * std::min(base.width, base.height);
    constexpr int kThumb = 3;
    ui.QueuePointer({lj::PointerPhase::Down, kThumb, centre});
    game.RunFrames(1);
    struct Push {
        float share; // of the rim, straight up
        float least; // the axis it must read at least
    };
    for (const Push push : {Push{0.25f, 0.3f}, Push{1.0f, 1.0f}}) {
        SCOPED_TRACE(push.share);
        ui.QueuePointer({lj::PointerPhase::Move, kThumb, centre - lj::Vec2(0.0f, rim * push.share)});
        game.RunFrames(1);
        EXPECT_GE(game.App().Services().Input().GetAxis("Vertical"), push.least - 1e-3f);
    }
    const lj::Vec3 from = Feet();
    game.RunSeconds(0.5);
    EXPECT_GT(player::Flat(Feet(), from), 1.2f) << "half a second at full push runs well over two units a second";
    ui.QueuePointer({lj::PointerPhase::Up, kThumb, centre});
    game.RunFrames(1);
    EXPECT_EQ(game.App().Services().Input().GetAxis("Vertical"), 0.0f);
}
