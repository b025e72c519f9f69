// The stats screen's figures, kept as a player plays: a real mission passed and a real fall, on
// the real scene and store.
#include "../player/PlayerSteps.h"
#include "../player/Steering.h"
#include "../screens/ScreenProbe.h"

#include "game/level/Ledge.h"
#include "game/settings/BestRunsList.h"
#include "game/settings/PlayStats.h"
#include "game/settings/StatsFigures.h"
#include "ui/Button.h"
#include "ui/Text.h"

#include <gtest/gtest.h>

namespace {

// A layout at level 1 whose box ledge can be reached by hopping.
constexpr uint32_t kMissionSeed = 10;

void Settle(PlayHarness& ioGame) {
    for (int frame = 0; frame < 120 && !player::Motor().m_IsGrounded; ++frame) ioGame.RunFrames(1);
    ioGame.RunSeconds(0.3);
}

std::string FigureShown(int inIndex) {
    return HandlerOf<StatsFigures>(GameScreens::StatsScreen).Figures[static_cast<size_t>(inIndex)]->GetText();
}

} // namespace

TEST(PlayStats, APassAndAFallAreCountedAndThePassIsTheBestRun) {
    PlayHarness game({.seed = kMissionSeed, .prepareStore = {}});
    player::StartRun(game);
    Settle(game);
    GameManager& manager = *GameManager::Instance();
    Steering hand(game);
    ASSERT_TRUE(hand.PassOnTheFirstBox());
    game.RunSeconds(1.0);
    EXPECT_EQ(game.Stored(PlayStats::kMissionsPlayed, -1), 1);
    EXPECT_EQ(game.Stored(PlayStats::kMissionsPassed, -1), 1);
    EXPECT_EQ(game.Stored(PlayStats::kBestLevel, -1), 1);
    EXPECT_EQ(game.Stored(PlayStats::kBoxes, -1), 1) << "the box that passed the mission counts";
    const PlayStats::Run best = PlayStats::BestRuns()[0];
    EXPECT_EQ(best.level, 1);
    EXPECT_GT(best.seconds, 0);

    // The next mission: off the start pad and down.
    ASSERT_TRUE(game.Tap("PlayNextButton"));
    game.RunSeconds(0.5);
    ASSERT_TRUE(game.Tap("ObjectiveCloseButton"));
    Settle(game);
    const auto falls = player::Count(manager.OnGameOver);
    const lj::Vec2 away = hand.ClearWayDown();
    for (int frame = 0; frame < 60 * 8 && *falls == 0; ++frame) {
        hand.Walk(away);
        game.RunFrames(1);
    }
    hand.Release();
    ASSERT_EQ(*falls, 1);
    game.RunSeconds(1.0);
    ASSERT_TRUE(game.Tap("ReturnButton"));
    EXPECT_EQ(game.Stored(PlayStats::kMissionsPlayed, -1), 2);
    EXPECT_EQ(game.Stored(PlayStats::kMissionsPassed, -1), 1);
    EXPECT_EQ(game.Stored(PlayStats::kFalls, -1), 1);
    EXPECT_GT(game.Stored(PlayStats::kSecondsPlayed, -1), best.seconds) << "both runs' time";

    // What the stats screen shows of it, opened from the failed screen.
    ASSERT_TRUE(game.Tap("ResultStatsButton"));
    game.RunFrames(1);
    EXPECT_EQ(FigureShown(0), "2");
    EXPECT_EQ(FigureShown(1), "1");
    EXPECT_EQ(FigureShown(5), "1");
    // The pass is the one best run, with the coins it picked up; the fall is no best run.
    ASSERT_TRUE(game.Tap("LeaderboardTabButton"));
    const BestRunsList& runs = HandlerOf<BestRunsList>(GameScreens::StatsScreen);
    EXPECT_TRUE(runs.Rows[0].button->Owner().IsActiveInScene());
    EXPECT_EQ(runs.Rows[0].level->GetText(), "LEVEL 1");
    const std::string coins = std::to_string(best.coins) + (best.coins == 1 ? " COIN" : " COINS");
    EXPECT_NE(runs.Rows[0].detail->GetText().find(coins + "  ·  0 FALLS"), std::string::npos)
        << runs.Rows[0].detail->GetText();
    EXPECT_FALSE(runs.Rows[1].button->Owner().IsActiveInScene());
    EXPECT_FALSE(runs.Empty->IsActiveInScene());
}

// The list keeps the five best passes, the higher level first, then the quicker; a damaged
// store reads back in order and a total never wraps round.
TEST(PlayStats, TheBestRunsKeepTheirOrderAndTotalsStopAtTheTop) {
    PlayHarness game;
    game.RunToMainMenu();
    struct Case {
        PlayStats::Run run;
        int place;
    };
    const Case cases[] = {
        {{3, 50, 4}, 1}, {{5, 80, 0}, 1}, {{3, 40, 2}, 2}, {{1, 10, 1}, 4},
        {{2, 30, 0}, 4}, {{1, 5, 0}, 5},  {{1, 99, 0}, 0}, {{0, 1, 0}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(PlayStats::Enter(c.run), c.place) << "level " << c.run.level;
    const auto runs = PlayStats::BestRuns();
    const int32_t levels[] = {5, 3, 3, 2, 1};
    for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].level, levels[i]);
    EXPECT_EQ(runs[1].seconds, 40);
    EXPECT_EQ(runs[4].seconds, 5);

    game.Store("STATS_BEST_RUN_1_LEVEL", -7);
    EXPECT_EQ(PlayStats::BestRuns()[0].level, 3) << "a damaged place sorts to the end";
    game.Store(PlayStats::kCoins, 2147483600);
    PlayStats::Add(PlayStats::kCoins, 1000);
    EXPECT_EQ(game.Stored(PlayStats::kCoins, 0), 2147483647);
    EXPECT_EQ(PlayStats::FormatDuration(3725), "1h 02m");
    EXPECT_EQ(PlayStats::FormatDuration(65), "1m 05s");
}
