#include "../../play/PlayHarness.h"

#include "core/Scene.h"
#include "game/flow/GameManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/level/LevelGenerator.h"
#include "game/results/GameOverHandler.h"
#include "game/screens/GameScreen.h"
#include "game/screens/MainMenuHandler.h"
#include "game/screens/UIManager.h"
#include "ui/Text.h"

#include <gtest/gtest.h>

namespace {

using Shown = std::vector<GameScreens>;

std::string Title(GameScreens inScreen) {
    return UIManager::Instance()
        ->UIScreensReferences.at(inScreen)
        ->GetComponent<GameOverHandler>()
        ->TitleText->GetText();
}

// From a fresh launch to a running level, the way the play button does it.
void StartGame(PlayHarness& ioGame) {
    ioGame.RunToMainMenu();
    ASSERT_TRUE(ioGame.IsShown(GameScreens::MainScreen));
    UIManager::Instance()
        ->UIScreensReferences.at(GameScreens::MainScreen)
        ->GetComponent<MainMenuHandler>()
        ->OnPlayButton();
    ioGame.RunFrames(1);
}

} // namespace

TEST(GameFlow, AFailureWritesTheTitleAndShowsTheContinueOfferThreeQuartersOfASecondLater) {
    PlayHarness game;
    StartGame(game);
    // Set to 1 so that the 0 read after the failure can only have been written by the failure.
    game.Store("COIN_CONSUMED", 1);
    game.Store("LEVEL", 7);
    GameManager& manager = *GameManager::Instance();
    const Shown before = game.ShownScreens();

    manager.OnGameOver.Invoke();
    EXPECT_TRUE(manager.HasContinued);
    EXPECT_EQ(game.Stored("COIN_CONSUMED", -1), 0);
    EXPECT_EQ(Title(GameScreens::MisionFailedScreen), "MISSION 7 FAILED");

    // The two steps bracket the delay: 0.7 s is still short of 0.75 s, and the further 0.1 s makes
    // 0.8 s, just past it.
    game.RunSeconds(0.7);
    EXPECT_EQ(game.ShownScreens(), before) << "nothing new is shown during the 0.75 s";
    game.RunSeconds(0.1);
    EXPECT_EQ(game.ShownScreens(), (Shown{GameScreens::MisionFailedScreen, GameScreens::ContinueScreen}));
}

TEST(GameFlow, APassRaisesTheLevelsAndShowsTheDoubleCoinsOfferOnlyWithCoins) {
    struct Case {
        int32_t level;
        int32_t coins;
        int32_t storedAfter;
        Shown shown;
    };
    // Level 4 becomes 5, while 100 is the top and stays 100. No coins means no offer; a single
    // coin is enough for one.
    const Case cases[] = {
        {4, 0, 5, {GameScreens::MissionPassedScreen}},
        {4, 3, 5, {GameScreens::MissionPassedScreen, GameScreens::ContinueScreen}},
        {100, 1, 100, {GameScreens::MissionPassedScreen, GameScreens::ContinueScreen}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", coins " + std::to_string(c.coins));
        PlayHarness game;
        StartGame(game);
        game.Store("LEVEL", c.level);
        game.Store("DISPLAY_LEVEL", 120);
        game.Store("COIN_CONSUMED", 1);
        GameManager& manager = *GameManager::Instance();
        manager.CurrentCoins = c.coins;
        // Non-zero counts and a visible control canvas, so that the zeros and the hidden canvas
        // checked below must come from the completion.
        manager.CurrentBoxesCount = 2;
        manager.TotalBoxesCount = 2;
        UIManager::Instance()->ControlCanvas->SetActive(true);

        manager.OnLevelCompletion.Invoke();
        // The title names the level just played, not the raised one: with 4 stored it says MISSION
        // 4 although LEVEL already holds 5.
        EXPECT_EQ(Title(GameScreens::MissionPassedScreen), "MISSION " + std::to_string(c.level) + " ACCOMPLISHED");
        EXPECT_EQ(game.Stored("LEVEL", 0), c.storedAfter);
        EXPECT_EQ(game.Stored("DISPLAY_LEVEL", 0), 121) << "the shown level has no upper bound";
        EXPECT_EQ(game.Stored("COIN_CONSUMED", -1), 0);
        EXPECT_FALSE(manager.HasContinued);
        EXPECT_EQ(manager.TotalBoxesCount, 0);
        EXPECT_EQ(manager.CurrentBoxesCount, 0);
        EXPECT_EQ(ReferenceManager::Instance()->levelGenerator->box_count, 0);
        EXPECT_EQ(manager.CurrentCoins, c.coins) << "kept for the double-coins offer";
        EXPECT_FALSE(UIManager::Instance()->ControlCanvas->IsActiveInScene()) << "the touch controls go at once";

        game.RunSeconds(0.8);
        EXPECT_EQ(game.ShownScreens(), c.shown);
    }
}

TEST(GameFlow, HomeEmptiesTheLevelAndReturnsToTheMainMenu) {
    PlayHarness game;
    StartGame(game);
    ASSERT_FALSE(ReferenceManager::Instance()->levelGenerator->ledges.empty());
    // No frame runs between this call and the checks, so the level, the screens and the HUD must
    // all change within the call itself.
    GameManager::Instance()->GoToMainMenu();
    EXPECT_TRUE(ReferenceManager::Instance()->levelGenerator->ledges.empty());
    EXPECT_EQ(game.ShownScreens(), (Shown{GameScreens::MainScreen}));
    EXPECT_FALSE(UIManager::Instance()->HUD->IsActiveInScene());
}

TEST(GameFlow, ASecondManagerInAReloadedSceneRemovesItselfAndTheFirstKeepsItsListeners) {
    PlayHarness game;
    StartGame(game);
    GameManager* first = GameManager::Instance();
    UIManager* firstUi = UIManager::Instance();
    // A mark on the first manager: the 5 is still there after the reload only if the object was
    // neither replaced nor reset.
    first->CurrentCoins = 5;

    ReferenceManager::Instance()->levelGenerator->OnPlayNext();
    game.RunFrames(2);
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_EQ(UIManager::Instance(), firstUi);
    EXPECT_EQ(first->CurrentCoins, 5);
    for (const char* name : {"GameManager", "UIManager", "ReferenceManager"}) {
        std::vector<lj::SceneObject*> live;
        game.Scene().FindAll(name, live);
        EXPECT_EQ(live.size(), 1u) << name << ": the copy made by the second load removed itself";
    }

    game.Store("LEVEL", 2);
    first->OnGameOver.Invoke();
    EXPECT_EQ(Title(GameScreens::MisionFailedScreen), "MISSION 2 FAILED") << "the first manager's listeners still run";
}
