// Placing the character for play and for the menus.
#include "PlayerSteps.h"

#include "animation/Animator.h"
#include "animation/Trail.h"
#include "game/screens/UIManager.h"

TEST(RunControl, PlayStartsTheRunningAnimatorAtOnceAndEndsTheMenuPoseAfterOnePointThreeSeconds) {
    PlayHarness game;
    game.RunToMainMenu();
    PlayerControllerHandler& handler = player::Handler();
    const lj::Animator& running = *handler.GetComponent<lj::Animator>();
    EXPECT_FALSE(running.IsEnabled());
    EXPECT_TRUE(handler.MyChildAnim->IsEnabled());

    ASSERT_TRUE(game.Tap("PlayButton"));
    EXPECT_TRUE(running.IsEnabled());
    // 1.25 s and then 0.1 s more bracket the hand-over: the pose has to be on at 1.25 s and gone
    // by 1.35 s, which leaves 0.05 s on either side of 1.3 s for frame steps.
    game.RunSeconds(1.25);
    EXPECT_TRUE(handler.MyChildAnim->IsEnabled());
    game.RunSeconds(0.1);
    EXPECT_FALSE(handler.MyChildAnim->IsEnabled());
}

TEST(RunControl, AFrozenCharacterIsResetForTheNextLevelAndPosedForTheMenu) {
    PlayHarness game;
    player::StartRun(game);
    game.RunSeconds(0.5);
    PlayerControllerHandler& handler = player::Handler();
    auto layout = [] {
        std::vector<lj::Vec3> places;
        for (const lj::SceneObject* ledge : player::Level().ledges) places.push_back(ledge->GetTransform().Position());
        return places;
    };
    // Positions are copied rather than ledge pointers kept, so the old layout can still be
    // compared after ResetPlayer has built a new level.
    const std::vector<lj::Vec3> firstLayout = layout();

    // Frozen mid-air somewhere, as a run that ended would leave it.
    player::Body().Teleport({40.0f, -20.0f, 40.0f}, lj::Euler(0.0f, 200.0f, 0.0f),
                            lj::RigidBody::TeleportVelocity::Clear);
    handler.OnGameOver();
    game.RunFrames(2);
    EXPECT_TRUE(player::Body().IsKinematic());
    EXPECT_FALSE(handler.GetComponent<lj::Animator>()->IsEnabled());

    handler.ResetPlayer();
    // No frame is run between ResetPlayer and these checks, so its effects have to be there when
    // it returns. The feet are compared exactly with defaultPos, which only holds before physics
    // moves the character again.
    EXPECT_FALSE(player::Body().IsKinematic());
    EXPECT_EQ(player::Feet(), handler.defaultPos);
    EXPECT_TRUE(game.ShownScreens().empty());
    EXPECT_TRUE(UIManager::Instance()->ControlCanvas->IsActiveSelf());
    EXPECT_NE(layout(), firstLayout) << "a new level was built";
    game.RunSeconds(1.0);
    EXPECT_TRUE(player::Motor().m_IsGrounded) << "it stands on the start pad";

    // The reverse of pressing Play: the running animator goes off and the menu pose comes back on,
    // again within the call itself.
    handler.SetPlayerForMainMenu();
    EXPECT_FALSE(handler.GetComponent<lj::Animator>()->IsEnabled());
    EXPECT_TRUE(handler.MyChildAnim->IsEnabled());
    EXPECT_FALSE(player::Motor().Trail->Owner().IsActiveSelf());
    EXPECT_EQ(player::Feet(), handler.defaultPos);
}
