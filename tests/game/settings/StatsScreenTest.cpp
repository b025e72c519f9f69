/*
 * Plays the game through taps to check the stats screen: its two tabs swap the panels, opening it
 * starts on the stats panel, and closing it goes back to the screen underneath. The harness runs
 * to the main menu and taps buttons by name, then ExpectSelected reads the panels and tab colours
 * from the live handler.
 */
#include "../../play/PlayHarness.h"
#include "../screens/ScreenProbe.h"

#include "game/settings/StatsHandler.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Shown = std::vector<GameScreens>;

// The image sits on the button's own object while the label is searched for among its children.
// Neither result is checked, so the button passed in must have both.
const lj::Vec4& TabImageColour(const lj::Button& inTab) { return inTab.Owner().GetComponent<lj::Image>()->Color(); }
const lj::Vec4& TabLabelColour(const lj::Button& inTab) {
    return inTab.Owner().GetComponentInChildren<lj::Text>()->Color();
}

// Which panel shows, and that both tabs are coloured to match it.
void ExpectSelected(const StatsHandler& inStats, bool inStatsPanel) {
    EXPECT_EQ(inStats.StatsScreen->IsActiveInScene(), inStatsPanel);
    EXPECT_EQ(inStats.Leaderboard->IsActiveInScene(), !inStatsPanel);
    const lj::Vec4& statsColour = inStatsPanel ? inStats.ActiveColor : inStats.InactiveColor;
    const lj::Vec4& leaderboardColour = inStatsPanel ? inStats.InactiveColor : inStats.ActiveColor;
    EXPECT_EQ(TabImageColour(*inStats.StatsButton), statsColour);
    EXPECT_EQ(TabLabelColour(*inStats.StatsButton), statsColour);
    EXPECT_EQ(TabImageColour(*inStats.LeaderboardButton), leaderboardColour);
    EXPECT_EQ(TabLabelColour(*inStats.LeaderboardButton), leaderboardColour);
}

} // namespace

TEST(Stats, TabsSwitchThePanelsAndEveryOpeningStartsOnTheStats) {
    PlayHarness game;
    game.RunToMainMenu();
    game.RunFrames(1);
    ASSERT_TRUE(game.Tap("StatsButton"));
    const StatsHandler& stats = HandlerOf<StatsHandler>(GameScreens::StatsScreen);
    // With equal colours, ExpectSelected could not tell the selected tab from the other one.
    ASSERT_NE(stats.ActiveColor, stats.InactiveColor);
    ExpectSelected(stats, true);

    ASSERT_TRUE(game.Tap("LeaderboardTabButton"));
    ExpectSelected(stats, false);
    // Tapping the tab that is already selected must not toggle it back.
    ASSERT_TRUE(game.Tap("LeaderboardTabButton"));
    ExpectSelected(stats, false);

    ASSERT_TRUE(game.Tap("StatsCloseButton"));
    EXPECT_EQ(game.ShownScreens(), Shown{GameScreens::MainScreen});
    // The screen was closed on the leaderboard, so finding the stats panel now proves that opening
    // resets the tab.
    ASSERT_TRUE(game.Tap("StatsButton"));
    ExpectSelected(stats, true);
    ASSERT_TRUE(game.Tap("StatsTabButton"));
    ExpectSelected(stats, true);
}

TEST(Stats, ClosedAboveAResultScreenLeavesTheResultShowing) {
    PlayHarness game;
    game.RunToMainMenu();
    UIManager& ui = *UIManager::Instance();
    ui.ActivateSpecificScreen(GameScreens::MissionPassedScreen);
    // The stats go on top of the result, so closing them must uncover the result and not the main
    // menu.
    ui.ActivateScreen(GameScreens::StatsScreen);
    game.RunFrames(1);
    ASSERT_TRUE(game.Tap("StatsCloseButton"));
    EXPECT_EQ(game.ShownScreens(), Shown{GameScreens::MissionPassedScreen});
}
