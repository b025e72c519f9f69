// What a run tells the player besides the HUD's numbers: passing notices, the pulse of a count,
// the tutorial's hints and the paused sign.
#include "../player/PlayerSteps.h"

#include "app/AwayState.h"
#include "game/feedback/PauseOverlay.h"
#include "game/feedback/RunFeedback.h"
#include "game/feedback/WayGuide.h"
#include "game/level/BoxLedge.h"
#include "game/level/Ledge.h"
#include "game/screens/UIManager.h"
#include "game/tutorial/TutorialHints.h"
#include "localization/Localization.h"
#include "physics/RigidBody.h"
#include "ui/Text.h"

namespace {

// Finds a component on the scene object named RunCues, where the notices, hints and paused sign
// live. The object and the component must both exist, as neither pointer is checked; call it once
// the scene has been built.
template <class T>
T& Cue(PlayHarness& ioGame) {
    return *ioGame.Scene().Find("RunCues")->GetComponent<T>();
}

} // namespace

TEST(RunCues, PowerUpTapsSayWhatHappenedAndATapWithNoneOwnedSendsThePlayerToTheShop) {
    PlayHarness game;
    game.Store("TELEPORT", 1);
    player::StartRun(game);
    game.RunFrames(2);
    RunFeedback& feedback = Cue<RunFeedback>(game);

    // Tap reports whether a pressable button took the finger. It is false here, and yet the notice
    // below appears, so the touch was noticed all the same.
    EXPECT_FALSE(game.Tap("AutoJumpButton")) << "none owned: the button is not pressable, but takes the tap";
    game.RunFrames(1);
    EXPECT_TRUE(feedback.NoticeShown());
    EXPECT_EQ(feedback.NoticeShownText(), "NO AUTO-JUMPS OWNED: BUY THEM IN THE SHOP");

    ASSERT_TRUE(game.Tap("TeleportButton"));
    game.RunFrames(1);
    // One was stored and one used, which leaves 0. This notice replaces the one before it without
    // waiting for that to run out.
    EXPECT_EQ(feedback.NoticeShownText(), "TELEPORT USED (0 LEFT)");
    // Uses the component's own duration plus a tenth of a second, so the test still holds if the
    // duration is changed.
    game.RunSeconds(feedback.noticeSeconds + 0.1);
    EXPECT_FALSE(feedback.NoticeShown()) << "a notice goes by itself";
}

TEST(RunCues, ABoxPickupPulsesTheBoxCountAndSaysHowManyAreLeft) {
    PlayHarness game;
    game.Store("LEVEL", 3); // three boxes
    player::StartRun(game);
    game.RunFrames(2);
    ASSERT_EQ(player::Level().BoxLedges.size(), 3u);
    // The character put on the first box's ledge, as an auto-jump would.
    const lj::Vec3 ledge = player::Level().BoxLedges[0]->PlayerPosition->Position();
    player::Body().Teleport(ledge, player::Handler().GetTransform().Rotation(), lj::RigidBody::TeleportVelocity::Clear);
    for (int frame = 0; frame < 60 && GameManager::Instance()->CurrentBoxesCount == 0; ++frame) game.RunFrames(1);
    ASSERT_EQ(GameManager::Instance()->CurrentBoxesCount, 1);
    game.RunFrames(6);
    const lj::SceneObject& chip = *UIManager::Instance()->HUD->FindChild("Boxes");
    EXPECT_GT(chip.GetTransform().LocalScale().x, 1.05f) << "the count swells";
    EXPECT_EQ(Cue<RunFeedback>(game).NoticeShownText(), "BOX COLLECTED! 2 TO GO");
    game.RunSeconds(1.0);
    EXPECT_EQ(chip.GetTransform().LocalScale().x, 1.0f) << "and settles back";

    // The next two in quick turn: the last one leaves no "to go" behind it.
    const auto passed = player::Count(GameManager::Instance()->OnLevelCompletion);
    for (const size_t box : {1u, 2u}) {
        const lj::Vec3 next = player::Level().BoxLedges[box]->PlayerPosition->Position();
        player::Body().Teleport(next, player::Handler().GetTransform().Rotation(),
                                lj::RigidBody::TeleportVelocity::Clear);
        for (int frame = 0; frame < 60 && GameManager::Instance()->CurrentBoxesCount == static_cast<int32_t>(box);
             ++frame)
            game.RunFrames(1);
        game.RunFrames(2);
    }
    ASSERT_EQ(*passed, 1);
    EXPECT_FALSE(Cue<RunFeedback>(game).NoticeShown()) << Cue<RunFeedback>(game).NoticeShownText();
}

TEST(RunCues, AJumpBeforeAnyRunningMovesTheHintsOnFromRunning) {
    PlayHarness game;
    player::StartRun(game);
    game.RunFrames(2);
    TutorialHints& hints = Cue<TutorialHints>(game);
    ASSERT_EQ(hints.Current(), TutorialHints::Hint::Steer);
    game.Fingers().Tap("Jump");
    for (int frame = 0; frame < 30 && player::Motor().m_IsGrounded; ++frame) game.RunFrames(1);
    game.RunFrames(1);
    EXPECT_EQ(hints.Current(), TutorialHints::Hint::FindBox);
}

// Follows the hints in order: Steer ends when the player steers, FindBox after its own time, Jump
// with a jump, and then Thrust is shown.
TEST(RunCues, WithTheTutorialOnHintsComeOneAtATimeAndGoOnceDone) {
    PlayHarness game;
    player::StartRun(game);
    game.RunFrames(2);
    TutorialHints& hints = Cue<TutorialHints>(game);
    ASSERT_TRUE(hints.Shown()) << "the switch is on in a fresh store";
    EXPECT_EQ(hints.Current(), TutorialHints::Hint::Steer);
    EXPECT_EQ(hints.HintText->GetText(), "Push the stick to run. Drag the middle of the screen to look around.");

    // Steering for a second completes the first hint. The axis is let go afterwards so that the
    // character does not run on through the later steps.
    game.Fingers().SetAxis("Horizontal", 0.6f);
    game.RunSeconds(1.0);
    game.Fingers().SetAxis("Horizontal", 0.0f);
    EXPECT_EQ(hints.Current(), TutorialHints::Hint::FindBox);
    // The language changes while a hint is on show, and its text must follow within a frame
    // without moving on to the next hint.
    ReferenceManager::Instance()->localization->SetCurrentLanguage("German");
    game.RunFrames(1);
    EXPECT_EQ(hints.HintText->GetText(), "Der gelbe Pfeil zeigt zur Kiste. Die Minikarte markiert sie auch.");
    // Nobody acts here: this hint leaves by time alone.
    game.RunSeconds(hints.boxHintSeconds + 0.1);
    EXPECT_EQ(hints.Current(), TutorialHints::Hint::Jump);

    game.Fingers().Tap("Jump");
    game.RunFrames(3);
    EXPECT_EQ(hints.Current(), TutorialHints::Hint::Thrust);
    EXPECT_TRUE(hints.Shown()) << "in the air, where the thrust button is";

    // The switch turned off (stored 1) hides them at once; its stored value is the player's.
    game.Store("TUTORIAL", 1);
    game.RunFrames(1);
    EXPECT_FALSE(hints.Shown());
    EXPECT_EQ(game.Stored("TUTORIAL", -1), 1);
}

TEST(RunCues, NoHintsAndNoWayMarkedWithTheTutorialOffOrPastTheFirstMissions) {
    for (const auto& [tutorial, level] : {std::pair{1, 1}, std::pair{0, 4}}) {
        SCOPED_TRACE(testing::Message() << "tutorial " << tutorial << ", level " << level);
        PlayHarness game;
        game.Store("TUTORIAL", tutorial);
        game.Store("LEVEL", level);
        player::StartRun(game);
        game.RunSeconds(1.0);
        EXPECT_FALSE(Cue<TutorialHints>(game).Shown());
        const WayGuide& way = *player::Handler().GetComponent<WayGuide>();
        EXPECT_FALSE(way.Shown());
        EXPECT_FALSE(way.ShowsTakeOff());
    }
}

TEST(RunCues, AwayTheRunStandsStillUnderThePausedSignAndGoesOnAfterAShortGrace) {
    PlayHarness game;
    player::StartRun(game);
    // The pause is tested in mid-jump because a character on the ground would stand still anyway;
    // one in the air shows whether the physics stops too.
    game.Fingers().Tap("Jump");
    game.RunFrames(10);
    ASSERT_FALSE(player::Motor().m_IsGrounded);
    PauseOverlay& pause = Cue<PauseOverlay>(game);
    lj::AwayState& away = game.App().Away();

    away.SetAway(true);
    // Time and position are taken after going away and before any frame, so the exact comparisons
    // below allow not even one step of movement.
    const double stoppedAt = game.Time();
    const lj::Vec3 feet = player::Feet();
    game.RunFrames(30);
    EXPECT_TRUE(pause.Shown());
    EXPECT_EQ(pause.Title->GetText(), "PAUSED");
    EXPECT_EQ(game.Time(), stoppedAt);
    EXPECT_EQ(player::Feet(), feet) << "mid-air, and staying there";

    away.SetAway(false);
    game.RunFrames(30); // half a second of the grace
    EXPECT_TRUE(pause.Shown());
    EXPECT_EQ(pause.Title->GetText(), "GET READY...");
    EXPECT_EQ(player::Feet(), feet);
    // With the 30 frames above this makes 100 since the return, by which point the grace must be
    // over.
    game.RunFrames(70);
    EXPECT_FALSE(pause.Shown());
    EXPECT_GT(game.Time(), stoppedAt) << "the run goes on";
    EXPECT_NE(player::Feet(), feet);
}

// The grace belongs to a run. In the menus the clock must move again on the first frame after the
// return.
TEST(RunCues, AwayInTheMenusThereIsNoGraceOnReturn) {
    PlayHarness game;
    game.RunToMainMenu();
    lj::AwayState& away = game.App().Away();
    away.SetAway(true);
    game.RunFrames(2);
    away.SetAway(false);
    // Taken before any frame has run since the return, so a single frame is enough to show that
    // time goes on.
    const double back = game.Time();
    game.RunFrames(1);
    EXPECT_GT(game.Time(), back);
    EXPECT_FALSE(Cue<PauseOverlay>(game).Shown());
}
