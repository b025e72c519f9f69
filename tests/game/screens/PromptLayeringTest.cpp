/*
 * Checks which layer gets the finger when a prompt lies over something else. Each test opens the
 * prompt by the route a player takes, tries what lies beneath, and then answers the prompt. A Tap
 * that returns false is the evidence that a covered button took nothing, and stored counts show
 * that nothing was spent.
 */
#include "../../play/PlayHarness.h"
#include "../results/RunSteps.h"
#include "ScreenProbe.h"

#include "game/flow/GameManager.h"
#include "game/screens/UIManager.h"

#include <gtest/gtest.h>

namespace {

// Half a second after each step lets the new screen settle before the next tap. An ASSERT that
// fails here ends only this helper; the test then goes on and fails at its own checks.
void ToTheRun(PlayHarness& ioGame) {
    ioGame.RunToMainMenu();
    ioGame.RunSeconds(0.5);
    ASSERT_TRUE(ioGame.Tap("PlayButton"));
    ioGame.RunSeconds(0.5);
    ASSERT_TRUE(ioGame.Tap("ObjectiveCloseButton"));
    ioGame.RunSeconds(0.5);
}

void PressBack(PlayHarness& ioGame) {
    ioGame.Fingers().TapKey(lj::Key::Escape);
    ioGame.RunSeconds(0.5);
}

} // namespace

// The prompt lies above the touch controls: its buttons answer, the controls around and beneath
// it take nothing, and the run goes on beneath until it is answered.
TEST(Prompts, TheQuitPromptAnswersDuringARunAndTheControlsBeneathTakeNoFinger) {
    PlayHarness game;
    ToTheRun(game);
    // With one teleport in stock the button would be pressable, so a refused tap below can only
    // come from the prompt. The stock is stored before the controls are activated, which is when
    // the buttons take up what is owned.
    game.Store("TELEPORT", 1);
    UIManager::Instance()->ActivateControlCanvas();
    ASSERT_TRUE(UIManager::Instance()->ControlCanvas->IsActiveInScene());

    PressBack(game);
    ASSERT_TRUE(game.IsShown(GameScreens::QuitGameScreen));
    EXPECT_FALSE(game.Tap("TeleportButton")) << "a pressable control beneath the prompt";
    EXPECT_FALSE(game.TapElement("LookArea"));
    EXPECT_FALSE(game.TapElement("Stick"));
    // Still the one stored above: the tap did not get through and use it up. The default -1 would
    // show a missing key.
    EXPECT_EQ(game.Stored("TELEPORT", -1), 1);
    EXPECT_TRUE(GameManager::Instance()->IsGameRunning);

    ASSERT_TRUE(game.Tap("QuitNoButton"));
    game.RunFrames(1);
    EXPECT_FALSE(game.IsShown(GameScreens::QuitGameScreen));
    EXPECT_TRUE(GameManager::Instance()->IsGameRunning);
    EXPECT_TRUE(game.TapElement("LookArea")) << "the controls answer again";

    // The prompt can be opened a second time after a No, and this time Yes is tried.
    PressBack(game);
    ASSERT_TRUE(game.Tap("QuitYesButton"));
    EXPECT_TRUE(lj::Application::QuitRequested());
}

TEST(Prompts, TheQuitPromptComesAboveTheDailyRewardAndAnswers) {
    PlayHarness game;
    game.RunToMainMenu();
    game.RunSeconds(0.5);
    ASSERT_TRUE(game.Tap("DailyRewardButton"));
    game.RunSeconds(0.5);
    ASSERT_TRUE(UIManager::Instance()->DailyRewardCanvas->IsActiveInScene());

    PressBack(game);
    ASSERT_TRUE(game.IsShown(GameScreens::QuitGameScreen));
    // The same button is tapped again after No, where it must answer. The pair shows that the
    // prompt was what stopped it.
    EXPECT_FALSE(game.Tap("ClaimButton")) << "the calendar is beneath the prompt";
    ASSERT_TRUE(game.Tap("QuitNoButton"));
    game.RunFrames(1);
    EXPECT_FALSE(game.IsShown(GameScreens::QuitGameScreen));
    EXPECT_TRUE(UIManager::Instance()->DailyRewardCanvas->IsActiveInScene()) << "the calendar stays as it was";
    EXPECT_TRUE(game.Tap("ClaimButton"));
}

// With a heart in stock the offer shows the video, the heart and a way to decline at once.
TEST(Prompts, TheContinueOfferCanBeDeclinedWithAHeartInStock) {
    PlayHarness game;
    steps::StartRun(game);
    // Two hearts, so that one spent by mistake would read 1 at the end and not be confused with an
    // empty stock.
    game.Store("HEART", 2);
    steps::FailRun();
    steps::WaitForResult(game);
    ASSERT_TRUE(game.IsShown(GameScreens::ContinueScreen));
    // Gives the offer time to finish its entrance before the button is tapped.
    game.RunSeconds(0.4);
    ASSERT_TRUE(game.Tap("ReturnButton"));
    game.RunFrames(1);
    EXPECT_FALSE(game.IsShown(GameScreens::ContinueScreen));
    EXPECT_TRUE(game.IsShown(GameScreens::MisionFailedScreen));
    EXPECT_EQ(game.Stored("HEART", -1), 2) << "declining spends nothing";
}
