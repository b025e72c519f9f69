// The autopilot plays whole missions on the real scene through the touch controls only: the
// stick, jump and thrust of the kit and the buttons of the screens, nothing else.
#include "../../play/PlayHarness.h"

#include "core/Scene.h"
#include "game/autopilot/Autopilot.h"
#include "game/flow/GameManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/level/LevelGenerator.h"
#include "input/TouchControls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Flight {
    std::shared_ptr<AutoplayTally> tally;
    std::vector<std::string> lines;
};

// Puts an autopilot into the game, stores the level to start at, and lets it play until
// inMissions missions have ended or inSeconds of game time have passed.
Flight Autoplay(PlayHarness& ioGame, int32_t inLevel, int inMissions, double inSeconds) {
    ioGame.RunFrames(1);
    ioGame.Store("LEVEL", inLevel);
    ioGame.Store("DISPLAY_LEVEL", inLevel);
    Autopilot& pilot = AuthorAutopilot(ioGame.Scene(), false);
    Flight flight{pilot.Tally, {}};
    auto* lines = &flight.lines;
    pilot.Print = [lines](std::string_view inLine) { lines->emplace_back(inLine); };
    const double end = ioGame.Time() + inSeconds;
    while (flight.tally->played < inMissions && ioGame.Time() < end) ioGame.RunFrames(1);
    return flight;
}

std::string Joined(const std::vector<std::string>& inLines) {
    std::string all;
    for (const std::string& line : inLines) all += line + "\n";
    return all;
}

} // namespace

TEST(Autopilot, PassesATableOfLevelsThroughTheTouchControlsAlone) {
    struct Case {
        uint32_t seed;
        int32_t level;
    };
    // Level 1, 10, 50 and 100, and the layout that once shut the player in on the start block.
    const Case cases[] = {{1, 1}, {2, 1}, {3, 5}, {1, 10}, {2, 20}, {1, 50}, {1, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + ", level " + std::to_string(c.level));
        PlayHarness game({.seed = c.seed, .prepareStore = {}});
        const Flight flight = Autoplay(game, c.level, 1, 900.0);
        ASSERT_EQ(flight.tally->played, 1) << "no mission ended in time\n" << Joined(flight.lines);
        EXPECT_EQ(flight.tally->passed, 1) << Joined(flight.lines);
        ASSERT_EQ(flight.lines.size(), 1u);
        EXPECT_EQ(flight.lines[0].rfind("mission " + std::to_string(c.level) + " passed in ", 0), 0u)
            << flight.lines[0];
        EXPECT_EQ(game.Stored("LEVEL", 0), c.level + 1 > 100 ? 100 : c.level + 1) << "the pass is stored";
    }
}

TEST(Autopilot, PlaysMissionsInARowAndSaysSoInOneLineEach) {
    PlayHarness game({.seed = 3, .prepareStore = {}});
    const Flight flight = Autoplay(game, 1, 4, 600.0);
    ASSERT_EQ(flight.tally->played, 4) << Joined(flight.lines);
    EXPECT_EQ(flight.tally->passed, 4) << Joined(flight.lines);
    for (size_t i = 0; i < flight.lines.size(); ++i)
        EXPECT_EQ(flight.lines[i].rfind("mission " + std::to_string(i + 1) + " passed in ", 0), 0u) << flight.lines[i];
    EXPECT_EQ(flight.tally->Summary(),
              "autoplay: 4 of 4 missions passed, " + std::to_string(flight.tally->falls) + " falls");
    EXPECT_EQ(game.Stored("LEVEL", 0), 5);
    EXPECT_EQ(game.Stored("DISPLAY_LEVEL", 0), 5);
}
