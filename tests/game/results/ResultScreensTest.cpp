#include "RunSteps.h"

#include "game/camera/CameraFollow.h"
#include "game/level/LevelGenerator.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/results/GameOverHandler.h"
#include "game/results/ObjectiveScreenHandler.h"
#include "game/screens/HUDHandler.h"
#include "localization/Localization.h"
#include "ui/Button.h"

#include <string>

using namespace steps;

namespace {

ObjectiveScreenHandler& Objective() { return Handler<ObjectiveScreenHandler>(GameScreens::ObjectiveScreen); }

LevelGenerator& Generator() { return *ReferenceManager::Instance()->levelGenerator; }

// The objective screen describes the level that was just built, in plain decimal.
void ExpectObjectiveOfTheBuiltLevel(PlayHarness& ioGame) {
    // The expected texts are built from the run's own counts, so the check fits whatever layout
    // was generated: a count of 1 gives "1 BOX", a count of 0 gives "0 COINS".
    const GameManager& run = *GameManager::Instance();
    // One of a thing in the singular.
    EXPECT_EQ(Objective().T_Boxes->GetText(),
              std::to_string(run.TotalBoxesCount) + (run.TotalBoxesCount == 1 ? " BOX" : " BOXES"));
    EXPECT_EQ(Objective().T_Coins->GetText(),
              std::to_string(run.CoinsInCurrentLevel) + (run.CoinsInCurrentLevel == 1 ? " COIN" : " COINS"));
    EXPECT_EQ(Objective().T_Difficulty->GetText(),
              "DIFFICULTY LEVEL: " + std::to_string(ioGame.Stored("DISPLAY_LEVEL", 1)));
    // Without these two checks a level that was never built could pass, since labels showing zero
    // would match counts of zero.
    EXPECT_GT(run.TotalBoxesCount, 0);
    EXPECT_FALSE(Generator().ledges.empty());
}

} // namespace

TEST(ResultScreens, PlayShowsTheObjectiveAndClosingItHandsOverTheHudAndControls) {
    struct Case {
        int32_t displayLevel;
        int32_t coinConsumed;
        int32_t teleports;
    };
    // A coin collected in the failed attempt leaves the rebuilt level without coin ledges: "0 COINS".
    for (const Case c : {Case{7, 1, 1}, Case{1, 0, 0}}) {
        SCOPED_TRACE("level " + std::to_string(c.displayLevel));
        PlayHarness game;
        game.RunToMainMenu();
        // These values have to be stored before PlayButton is tapped, because the level and its
        // controls are set up after that.
        game.Store("DISPLAY_LEVEL", c.displayLevel);
        game.Store("COIN_CONSUMED", c.coinConsumed);
        game.Store("TELEPORT", c.teleports);
        ASSERT_TRUE(game.Tap("PlayButton"));
        game.RunFrames(1);
        EXPECT_EQ(game.ShownScreens(), Shown{GameScreens::ObjectiveScreen});
        EXPECT_TRUE(GameManager::Instance()->IsGameRunning);
        ExpectObjectiveOfTheBuiltLevel(game);
        // The helper above compares labels with live counts; these literals also pin the values
        // themselves for the first case.
        if (c.coinConsumed == 1) {
            EXPECT_EQ(Objective().T_Coins->GetText(), "0 COINS");
            EXPECT_EQ(Objective().T_Difficulty->GetText(), "DIFFICULTY LEVEL: 7");
        }
        EXPECT_FALSE(UIManager::Instance()->HUD->IsActiveInScene());

        ASSERT_TRUE(game.Tap("ObjectiveCloseButton"));
        game.RunFrames(1);
        const UIManager& ui = *UIManager::Instance();
        EXPECT_TRUE(game.ShownScreens().empty());
        EXPECT_TRUE(ui.HUD->IsActiveInScene());
        EXPECT_TRUE(ui.Minimap->IsActiveInScene());
        EXPECT_TRUE(ui.ControlCanvas->IsActiveInScene());
        EXPECT_FALSE(ui.AutoJumpButton->IsInteractable()) << "no auto-jumps stored";
        // One stored teleport enables the button in the first case; none leaves it disabled in the
        // second.
        EXPECT_EQ(ui.TeleportButton->IsInteractable(), c.teleports > 0);
        EXPECT_EQ(ui.HUD->GetComponent<HUDHandler>()->T_Coin->GetText(), "0");
    }
}

TEST(ResultScreens, TheObjectiveReadsInTheInterfacesLanguage) {
    struct Case {
        const char* language;
        int32_t level;     // the first mission has one box, level 7 more
        const char* boxes; // the count and the word, or the word alone where the count varies
        const char* coins;
        const char* difficulty;
    };
    for (const Case c : {Case{"Spanish", 1, "1 CAJA", "3 MONEDAS", "NIVEL DE DIFICULTAD: 1"},
                         Case{"German", 7, " KISTEN", " MÜNZEN", "SCHWIERIGKEITSSTUFE: 7"}}) {
        SCOPED_TRACE(c.language);
        PlayHarness game;
        game.RunToMainMenu();
        ReferenceManager::Instance()->localization->SetCurrentLanguage(c.language);
        game.Store("LEVEL", c.level);
        game.Store("DISPLAY_LEVEL", c.level);
        ASSERT_TRUE(game.Tap("PlayButton"));
        game.RunFrames(1);
        EXPECT_TRUE(Objective().T_Boxes->GetText().ends_with(c.boxes)) << Objective().T_Boxes->GetText();
        EXPECT_TRUE(Objective().T_Coins->GetText().ends_with(c.coins)) << Objective().T_Coins->GetText();
        EXPECT_EQ(Objective().T_Difficulty->GetText(), c.difficulty);
    }
}

TEST(ResultScreens, PlayNextRestartsAFailedLevelAndMovesOnAfterAPass) {
    for (const bool failed : {true, false}) {
        SCOPED_TRACE(failed ? "failed" : "passed");
        PlayHarness game;
        // Stored before the run starts, so a failure should leave 3 in place and a pass should
        // move it on to 4.
        game.Store("LEVEL", 3);
        StartRun(game);
        GameManager& run = *GameManager::Instance();
        // Set to non-zero so that the zeros expected after PlayNextButton show a reset. PassRun(0)
        // overwrites the coins with 0 itself, so the coin reset is shown by the failed case and
        // the box reset by both.
        run.CurrentBoxesCount = 1;
        run.CurrentCoins = 2;
        if (failed)
            FailRun();
        else
            PassRun(0);
        WaitForResult(game);
        // Only a failure puts the offer above the result screen, and it has to be declined before
        // PlayNextButton can be used.
        if (failed) {
            ASSERT_TRUE(game.Tap("ReturnButton"));
        }
        ASSERT_TRUE(game.Tap("PlayNextButton"));
        game.RunFrames(1);

        EXPECT_EQ(game.Stored("LEVEL", 0), failed ? 3 : 4);
        EXPECT_EQ(game.ShownScreens(), Shown{GameScreens::ObjectiveScreen});
        EXPECT_EQ(run.CurrentCoins, 0);
        EXPECT_EQ(run.CurrentBoxesCount, 0);
        EXPECT_TRUE(run.IsGameRunning);
        EXPECT_FLOAT_EQ(ReferenceManager::Instance()->playerController->thirdPersonCharacter->m_GroundCheckDistance,
                        0.3f);
        EXPECT_FALSE(UIManager::Instance()->HUD->IsActiveInScene()) << "the controls come with the objective's close";
        EXPECT_FALSE(UIManager::Instance()->ControlCanvas->IsActiveInScene());
        ExpectObjectiveOfTheBuiltLevel(game);
    }
}

TEST(ResultScreens, HomeFromEitherResultLeavesNoLedgesAndPutsCameraAndCharacterBackInTheMenu) {
    for (const bool failed : {true, false}) {
        SCOPED_TRACE(failed ? "failed" : "passed");
        PlayHarness game;
        game.RunToMainMenu();
        const CameraFollow& camera = *ReferenceManager::Instance()->MainCamera;
        const PlayerControllerHandler& character = *ReferenceManager::Instance()->playerController;
        // A copy taken before the run. The camera is held by reference, so its position read later
        // is the current one and could not serve as the menu's.
        const lj::Vec3 menuCamera = camera.GetTransform().Position();
        ASSERT_TRUE(game.Tap("PlayButton"));
        game.RunFrames(1);
        ASSERT_TRUE(game.Tap("ObjectiveCloseButton"));
        game.RunSeconds(3.0); // the camera closes in on the running character
        if (failed)
            FailRun();
        else
            PassRun(0);
        WaitForResult(game);
        if (failed) {
            ASSERT_TRUE(game.Tap("ReturnButton"));
        }

        ASSERT_TRUE(game.Tap("HomeButton"));
        // Both positions are read before the test runs another frame, so the return to the menu
        // has to come with the tap. The tolerance of 0.001 leaves room for float rounding.
        EXPECT_NEAR(glm::distance(camera.GetTransform().Position(), menuCamera), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::distance(character.GetTransform().Position(), character.defaultPos), 0.0f, 1e-3f);
        game.RunFrames(1);
        EXPECT_TRUE(Generator().ledges.empty());
        // The generator's list being empty does not prove that the scene is, so tagged objects are
        // searched for as well. Inactive ones may remain, and StartPad may stay active; any other
        // active ledge fails the test under its own name.
        std::vector<lj::SceneObject*> ledges;
        game.Scene().FindWithTag("Ledge", ledges);
        for (const lj::SceneObject* ledge : ledges)
            EXPECT_FALSE(ledge->IsActiveInScene() && ledge->Name() != "StartPad") << ledge->Name();
        EXPECT_EQ(game.ShownScreens(), Shown{GameScreens::MainScreen});
        EXPECT_FALSE(UIManager::Instance()->HUD->IsActiveInScene());
        EXPECT_EQ(GameManager::Instance()->CurrentCoins, 0);
    }
}

TEST(ResultScreens, StatsOpensAboveTheResultScreenWhichStaysBeneath) {
    PlayHarness game;
    StartRun(game);
    // A pass brings no offer, so the stats button can be tapped without declining anything first.
    PassRun(0);
    WaitForResult(game);
    ASSERT_TRUE(game.Tap("ResultStatsButton"));
    // Shown is a vector, so the order counts too: the result screen first, then the stats. The
    // outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(game.ShownScreens(), (Shown{GameScreens::MissionPassedScreen, GameScreens::StatsScreen}));
    ASSERT_TRUE(game.Tap("StatsCloseButton"));
    EXPECT_EQ(game.ShownScreens(), Shown{GameScreens::MissionPassedScreen});
}
