/*
 * Tests how screens are shown, hidden and animated through UIManager, and what the back key, the
 * notifier and the HUD do on top of that. Most tests bring the game to a settled menu, call the
 * manager or tap a button, and then compare the list of shown screens, a count of shows and hides,
 * and the scale of the animated rectangle. Checks made straight after a call, with no frame
 * between, are about what happens at once; those after a wait are about where an animation ends.
 * The in-run display and the daily calendar are not screens, and hiding screens must leave them
 * alone.
 */
#include "../../play/PlayHarness.h"
#include "ScreenProbe.h"

#include "app/Application.h"
#include "core/Scene.h"
#include "game/flow/GameManager.h"
#include "game/screens/HUDHandler.h"
#include "game/screens/NotifierHandler.h"
#include "input/Key.h"
#include "tween/TweenService.h"
#include "ui/Button.h"
#include "ui/Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Shown = std::vector<GameScreens>;

// At the menu with the entrance animation over.
void ToSettledMenu(PlayHarness& ioGame) {
    ioGame.RunToMainMenu();
    ioGame.RunSeconds(1.0);
}

// The x scale alone tells how far a scale entrance has come.
float ScaleOf(GameScreens inScreen) { return AnimatedRect(inScreen).GetTransform().LocalScale().x; }

} // namespace

TEST(ScreenManager, RightAfterStartOnlyTheSplashIsShownAndTheInRunDisplayIsHidden) {
    PlayHarness game;
    // One frame builds the screens and is too short for the splash to give way to the menu.
    game.RunFrames(1);
    EXPECT_EQ(game.ShownScreens(), Shown{GameScreens::SplashScreen});
    const UIManager& ui = *UIManager::Instance();
    // The references are looked up by screen, so a screen listed twice would leave them fewer than
    // the list.
    EXPECT_EQ(ui.UIScreensReferences.size(), ui.UIScreens.size()) << "every listed screen is created once";
    EXPECT_FALSE(ui.HUD->IsActiveInScene());
    EXPECT_FALSE(ui.Minimap->IsActiveInScene());
    EXPECT_FALSE(ui.ControlCanvas->IsActiveInScene());
    EXPECT_FALSE(ui.HUD->IsTemplate()) << "the HUD field now holds the created copy";
}

TEST(ScreenManager, ActivatingAShownScreenChangesNothing) {
    PlayHarness game;
    ToSettledMenu(game);
    UIManager& ui = *UIManager::Instance();
    ui.ActivateScreen(GameScreens::SettingScreen);
    game.RunSeconds(1.0);
    // Counting starts while the screen is already up and reads 1 from the start, so a second show
    // would make it 2.
    ShowCounter& settingsShows = CountShows(GameScreens::SettingScreen);
    ASSERT_EQ(settingsShows.shows, 1) << "counted from its showing";
    // Taken after a second of rest. An entrance that started again would raise this number.
    const size_t tweens = game.Scene().Service<lj::TweenService>()->RunningCount();

    ui.ActivateScreen(GameScreens::SettingScreen);
    // The menu is still shown beneath settings, so this too asks for a screen that is already up.
    ui.ActivateScreen(GameScreens::MainScreen);
    game.RunFrames(1);
    EXPECT_EQ(settingsShows.shows, 1) << "no on-show logic runs again";
    EXPECT_EQ(game.Scene().Service<lj::TweenService>()->RunningCount(), tweens) << "no animation restarts";
    EXPECT_FLOAT_EQ(ScaleOf(GameScreens::SettingScreen), 1.0f);
    EXPECT_EQ(game.ShownScreens(), (Shown{GameScreens::MainScreen, GameScreens::SettingScreen}));
}

// Unlike ActivateScreen, ActivateSpecificScreen hides everything first, the requested screen
// included. That is why the menu gains a hide and a second show.
TEST(ScreenManager, ActivatingTheShownScreenAloneReplaysItsEntranceAndItsOnShowLogic) {
    PlayHarness game;
    ToSettledMenu(game);
    UIManager& ui = *UIManager::Instance();
    const GameScreen& menu = *ui.UIScreensReferences.at(GameScreens::MainScreen);
    ASSERT_EQ(menu.MyAnimationType, ScreenAnimations::ScaleScreen);
    ASSERT_FLOAT_EQ(ScaleOf(GameScreens::MainScreen), menu.EndingValue.x);
    ShowCounter& menuShows = CountShows(GameScreens::MainScreen);
    ui.ActivateScreen(GameScreens::SettingScreen);

    ui.ActivateSpecificScreen(GameScreens::MainScreen);
    EXPECT_EQ(menuShows.shows, 2);
    EXPECT_EQ(menuShows.hides, 1);
    // No frame has run since the call, so the scale must already be back at its start; otherwise
    // the screen would flash once at full size.
    EXPECT_FLOAT_EQ(ScaleOf(GameScreens::MainScreen), menu.StartingValue.x) << "the entrance starts again";
    EXPECT_EQ(game.ShownScreens(), Shown{GameScreens::MainScreen}) << "every other screen is hidden";
    game.RunSeconds(1.0);
    EXPECT_FLOAT_EQ(ScaleOf(GameScreens::MainScreen), menu.EndingValue.x);
}

TEST(ScreenManager, HidingScreensLeavesTheInRunDisplayAndTheCalendarAsTheyWere) {
    PlayHarness game;
    ToSettledMenu(game);
    UIManager& ui = *UIManager::Instance();
    // Brings up the HUD and the minimap along with the controls, as the checks below rely on.
    ui.ActivateControlCanvas();
    ui.DailyRewardCanvas->SetActive(true);

    // Both ways of hiding screens are used in turn, and neither may touch the in-run display or
    // the calendar.
    ui.ActivateSpecificScreen(GameScreens::StatsScreen);
    ui.DestroyAllScreens();
    EXPECT_TRUE(game.ShownScreens().empty());
    EXPECT_TRUE(ui.HUD->IsActiveInScene());
    EXPECT_TRUE(ui.Minimap->IsActiveInScene());
    EXPECT_TRUE(ui.ControlCanvas->IsActiveInScene());
    EXPECT_TRUE(ui.DailyRewardCanvas->IsActiveInScene());
}

TEST(ScreenManager, DeactivatingAScreenHidesItInTheSameFrame) {
    PlayHarness game;
    ToSettledMenu(game);
    UIManager& ui = *UIManager::Instance();
    ui.ActivateScreen(GameScreens::StatsScreen);
    game.RunSeconds(1.0);
    // No frame runs between this call and the checks, so the screen has to be gone at once and not
    // after its exit animation.
    ui.DeActivateScreen(GameScreens::StatsScreen);
    EXPECT_FALSE(game.IsShown(GameScreens::StatsScreen));
    EXPECT_TRUE(game.IsShown(GameScreens::MainScreen));
}

TEST(ScreenManager, TheControlPanelLetsOnlyOwnedPowerUpsBePressed) {
    struct Case {
        int32_t autoJumps;
        int32_t teleports;
    };
    // Covers one kind owned, the other kind owned, neither and both, so a button tied to the wrong
    // count would be caught.
    for (const Case c : {Case{0, 1}, Case{2, 0}, Case{0, 0}, Case{3, 5}}) {
        SCOPED_TRACE(testing::Message() << c.autoJumps << " auto-jumps, " << c.teleports << " teleports");
        PlayHarness game;
        ToSettledMenu(game);
        // The stock is stored before the panel is activated, since activating it is what sets the
        // buttons.
        game.Store("AUTO_JUMP", c.autoJumps);
        game.Store("TELEPORT", c.teleports);
        UIManager& ui = *UIManager::Instance();
        // Set without telling the HUD; the 6 can only appear if activating the panel redraws the
        // coins.
        GameManager::Instance()->CurrentCoins = 6;
        ui.ActivateControlCanvas();
        // A power-up the player does not own keeps its button on show and only stops being
        // pressable.
        EXPECT_TRUE(ui.AutoJumpButton->Owner().IsActiveInScene());
        EXPECT_TRUE(ui.TeleportButton->Owner().IsActiveInScene());
        EXPECT_EQ(ui.AutoJumpButton->IsInteractable(), c.autoJumps > 0);
        EXPECT_EQ(ui.TeleportButton->IsInteractable(), c.teleports > 0);
        EXPECT_EQ(ui.HUD->GetComponent<HUDHandler>()->T_Coin->GetText(), "6") << "the run's coins redrawn";

        ui.DeactivateControlCanvas();
        EXPECT_FALSE(ui.HUD->IsActiveInScene());
        EXPECT_FALSE(ui.Minimap->IsActiveInScene());
        EXPECT_FALSE(ui.ControlCanvas->IsActiveInScene());
    }
}

TEST(BackKey, HoldingItShowsTheQuitPromptOnceAndNoHidesOnlyThePrompt) {
    PlayHarness game;
    ToSettledMenu(game);
    ASSERT_TRUE(game.Tap("SettingsButton"));
    game.RunSeconds(1.0);
    ShowCounter& quitShows = CountShows(GameScreens::QuitGameScreen);

    // The key stays down for a full second, about sixty frames. A prompt that answered to the key
    // being down and not to the press would be asked for again on each of them.
    game.Fingers().HoldKey(lj::Key::Escape);
    game.RunSeconds(1.0);
    EXPECT_EQ(quitShows.shows, 1) << "held for a second, shown once";
    EXPECT_FLOAT_EQ(ScaleOf(GameScreens::QuitGameScreen), 1.0f) << "its entrance ran once, to the end";
    game.Fingers().ReleaseKey(lj::Key::Escape);
    game.RunFrames(1);

    ASSERT_TRUE(game.Tap("QuitNoButton"));
    // Settings was open before the key was pressed and is still there, so No closes the prompt and
    // nothing more.
    EXPECT_EQ(game.ShownScreens(), (Shown{GameScreens::MainScreen, GameScreens::SettingScreen}));
    EXPECT_FALSE(game.App().QuitRequested());
}

TEST(BackKey, DuringARunThePromptComesAboveTheGameWhichGoesOn) {
    PlayHarness game;
    ToSettledMenu(game);
    ASSERT_TRUE(game.Tap("PlayButton"));
    game.RunFrames(1);
    // Whatever is up at the start of the run is recorded and not spelled out, so the test asks
    // only that No brings back the same list.
    const Shown beneath = game.ShownScreens();

    game.Fingers().TapKey(lj::Key::Escape);
    game.RunFrames(2);
    EXPECT_TRUE(game.IsShown(GameScreens::QuitGameScreen));
    EXPECT_TRUE(GameManager::Instance()->IsGameRunning);
    ASSERT_TRUE(game.Tap("QuitNoButton"));
    EXPECT_EQ(game.ShownScreens(), beneath);
    EXPECT_TRUE(GameManager::Instance()->IsGameRunning);
}

TEST(BackKey, YesQuitsTheGame) {
    PlayHarness game;
    ToSettledMenu(game);
    game.Fingers().TapKey(lj::Key::Escape);
    game.RunSeconds(0.5);
    // The prompt alone must not quit. Without this check, a back key that quit by itself would
    // pass the test.
    ASSERT_FALSE(game.App().QuitRequested());
    ASSERT_TRUE(game.Tap("QuitYesButton"));
    EXPECT_TRUE(game.App().QuitRequested());
}

TEST(Notifier, AMessageSentWhileShownReplacesTheTextWithoutReplayingTheEntrance) {
    PlayHarness game;
    ToSettledMenu(game);
    UIManager& ui = *UIManager::Instance();
    NotifierHandler& notifier = HandlerOf<NotifierHandler>(GameScreens::Notifier);
    notifier.SetMyDetails("YOU HAVE EARNED 50 COINS");
    ui.ActivateScreen(GameScreens::Notifier);
    game.RunSeconds(1.0);
    // Reads 1 from here, as the notifier is already showing; the second message must leave it
    // there.
    ShowCounter& shows = CountShows(GameScreens::Notifier);

    notifier.SetMyDetails("You don't have enough coins");
    ui.ActivateScreen(GameScreens::Notifier);
    // Read before any frame runs, so the new text is in place as soon as it is handed over.
    EXPECT_EQ(notifier.Details->GetText(), "You don't have enough coins") << "shown exactly as handed over";
    game.RunFrames(1);
    EXPECT_EQ(shows.shows, 1);
    EXPECT_FLOAT_EQ(ScaleOf(GameScreens::Notifier), 1.0f);

    ASSERT_TRUE(game.Tap("NotifierCloseButton"));
    EXPECT_FALSE(game.IsShown(GameScreens::Notifier)) << "closed at once";
    EXPECT_EQ(game.ShownScreens(), Shown{GameScreens::MainScreen});
    EXPECT_EQ(notifier.Details->GetText(), "You don't have enough coins") << "keeps its text until the next one";
}

// Plays each kind of entrance on the stats screen with values set by the test, so the result does
// not depend on how the screen was set up.
TEST(ScreenManager, EachEntranceKindPlaysOnShowAndBackwardsOnAHiddenScreen) {
    struct Case {
        ScreenAnimations kind;
        lj::Vec3 from;
        lj::Vec3 to;
    };
    // The values differ from where the screen normally rests, so an animation that did nothing
    // would not pass by chance. The third case must leave the screen where it is.
    const Case cases[] = {
        {ScreenAnimations::MoveScreen, {960.0f, 1800.0f, 0.0f}, {0.0f, -40.0f, 0.0f}},
        {ScreenAnimations::ScaleScreen, {0.5f, 0.5f, 1.0f}, {1.0f, 1.0f, 1.0f}},
        {ScreenAnimations::None, lj::Vec3(0.0f), lj::Vec3(0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        PlayHarness game;
        ToSettledMenu(game);
        // The screen's own settings are changed before it is first shown, so that the entrance
        // about to play reads them.
        GameScreen& stats = *UIManager::Instance()->UIScreensReferences.at(GameScreens::StatsScreen);
        stats.MyAnimationType = c.kind;
        stats.StartingValue = c.from;
        stats.EndingValue = c.to;
        lj::RectTransform& rect = *stats.MyRect;
        const lj::Vec3 placed = rect.AnchoredPosition();
        const lj::TweenService& tweens = *game.Scene().Service<lj::TweenService>();
        // The number of animations running before the screen is shown; the checks below count from
        // here, as others may be running.
        const size_t idle = tweens.RunningCount();

        UIManager::Instance()->ActivateScreen(GameScreens::StatsScreen);
        // Looks at the first moment of the entrance, before any frame has moved it.
        switch (c.kind) {
        case ScreenAnimations::MoveScreen:
            // The two ends are in different terms: the start is a point in the world and the end
            // is an anchored position. So the start is compared with WorldPosition and the end,
            // further down, with AnchoredPosition.
            EXPECT_NEAR(rect.WorldPosition().x, c.from.x, 0.01f) << "starts from a screen point";
            EXPECT_NEAR(rect.WorldPosition().y, c.from.y, 0.01f);
            break;
        case ScreenAnimations::ScaleScreen:
            EXPECT_EQ(rect.GetTransform().LocalScale(), c.from);
            break;
        case ScreenAnimations::None:
            EXPECT_EQ(tweens.RunningCount(), idle) << "nothing animates";
            break;
        }
        // A tenth of a second past the screen's own duration, so that the last step of the
        // animation has been applied.
        game.RunSeconds(stats.TimeToAnimate + 0.1);
        if (c.kind == ScreenAnimations::MoveScreen) {
            EXPECT_NEAR(rect.AnchoredPosition().x, c.to.x, 0.01f) << "ends at an anchored position";
            EXPECT_NEAR(rect.AnchoredPosition().y, c.to.y, 0.01f);
        }
        if (c.kind == ScreenAnimations::ScaleScreen) {
            EXPECT_EQ(rect.GetTransform().LocalScale(), c.to);
        }
        // With no animation the screen must not take up the zero start and end values, but stay
        // where it was placed.
        if (c.kind == ScreenAnimations::None) {
            EXPECT_EQ(rect.AnchoredPosition(), placed);
        }

        UIManager::Instance()->DeActivateScreen(GameScreens::StatsScreen);
        EXPECT_FALSE(game.IsShown(GameScreens::StatsScreen)) << "hidden at once, before its exit ends";
        // One more animation than at rest: the exit runs on although the screen is already hidden.
        // A screen of kind None adds nothing.
        EXPECT_EQ(tweens.RunningCount(), idle + (c.kind == ScreenAnimations::None ? 0u : 1u));
        game.RunSeconds(stats.TimeToAnimate + 0.1);
        if (c.kind == ScreenAnimations::ScaleScreen) {
            // The exit plays the entrance backwards and so ends on the starting value, 0.5 in x
            // and y for the scale case.
            EXPECT_EQ(rect.GetTransform().LocalScale(), c.from) << "the exit ran on the hidden screen";
        }
    }
}

TEST(Hud, ShowsTheBoxesOfTheBuiltLevelAndKeepsTheLastCountAfterACompletion) {
    PlayHarness game;
    // Stored before the menu is reached, so the HUD finds it when it draws the rank.
    game.Store("DISPLAY_LEVEL", 17);
    ToSettledMenu(game);
    ASSERT_TRUE(game.Tap("PlayButton"));
    game.RunFrames(1);
    GameManager& run = *GameManager::Instance();
    const HUDHandler& hud = *UIManager::Instance()->HUD->GetComponent<HUDHandler>();
    // Without a box the later texts would prove little, as a total of 0 looks the same as one that
    // has been reset.
    ASSERT_GT(run.TotalBoxesCount, 0);
    const std::string total = std::to_string(run.TotalBoxesCount);
    EXPECT_EQ(hud.T_Boxes_Count->GetText(), "0/" + total) << "redrawn while the HUD is still hidden";
    EXPECT_EQ(hud.T_Disp_Rank->GetText(), "17");

    // Setting the field does not change the text by itself; SetBoxesCount below redraws it.
    run.CurrentBoxesCount = 2;
    UIManager::Instance()->HUD->GetComponent<HUDHandler>()->SetBoxesCount();
    EXPECT_EQ(hud.T_Boxes_Count->GetText(), "2/" + total) << "no spaces around the slash";

    run.OnLevelCompletion.Invoke();
    // Completion clears the total, so a redraw here would give "2/0". The text must still hold the
    // total saved before.
    EXPECT_EQ(run.TotalBoxesCount, 0);
    EXPECT_EQ(hud.T_Boxes_Count->GetText(), "2/" + total) << "not redrawn until the next level is built";
}
