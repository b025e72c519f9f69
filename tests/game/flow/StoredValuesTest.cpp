// Whatever a store file holds under the game's keys, the game starts, builds its missions and
// shows its screens: no crash, no hang, and one warning for a value it cannot use as stored.
#include "../results/RunSteps.h"

#include "ads/LocalAdNetwork.h"
#include "game/level/LevelGenerator.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <csignal>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

using namespace steps;

namespace {

struct StoredCase {
    const char* key;
    // An SQL literal, stored as it is: another build, a tool or a flipped bit could leave it.
    std::string value;
    // Whether the game can use it as stored; if not, one warning says what it uses instead.
    bool usable;
    // Rows stored beside it, so that its reader gets to it (a claim time before a claimed day).
    std::string besideIt;
};

void PrintTo(const StoredCase& inCase, std::ostream* outStream) { *outStream << inCase.key << " = " << inCase.value; }

constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

// A claim 25 hours before the harness's clock: the next day is due, and its reader reads the day.
constexpr const char* kClaimADayAgo = "('LastRewardTime', '2019-02-28T17:04:05.0000000+02:00')";

// Every kind a whole-number key could hold: the negative, zero and the edges of 32 bits, numbers
// past them, a text, a blob, nothing; and inPast, a number past the key's own range if it has one.
std::vector<StoredCase> WholeNumberCases(const char* inKey, int64_t inLow, int64_t inHigh, int64_t inPast,
                                         std::string inBeside = {}) {
    std::vector<StoredCase> cases;
    for (const int64_t value : {int64_t{-10}, int64_t{0}, inPast, kMin, kMax})
        cases.push_back({inKey, std::to_string(value), value >= inLow && value <= inHigh, inBeside});
    for (const char* value : {"2147483648", "-2147483649", "'12'", "x'00ff'", "NULL"})
        cases.push_back({inKey, value, false, inBeside});
    return cases;
}

std::vector<StoredCase> AllCases() {
    std::vector<StoredCase> all;
    auto add = [&](std::vector<StoredCase> inCases) { all.insert(all.end(), inCases.begin(), inCases.end()); };
    // Switches, counts, the purse and the displayed level take any whole number: nothing indexes,
    // loops or builds with them, and every sum made of them stops at the edge of 32 bits.
    for (const char* key : {"MUSIC", "TUTORIAL", "AUTO_JUMP", "TELEPORT", "HEART", "COIN_CONSUMED", "TOTAL_COIN",
                            "MY_REWARD_KEY", "DISPLAY_LEVEL"})
        add(WholeNumberCases(key, kMin, kMax, 7));
    add(WholeNumberCases("LEVEL", 1, 100, 110));
    add(WholeNumberCases("SKIN_COLOR", 0, 4, 99));
    add(WholeNumberCases("JETPACK_COLOR", 0, 4, 99));
    add(WholeNumberCases("COMPANION", -1, 3, 99));
    add(WholeNumberCases("LastReward", 1, 7, 99, kClaimADayAgo));
    add(WholeNumberCases("DebugTime", -878400, 878400, 878401));
    for (const char* value : {"'2019-02-28T17:04:05.0000000+02:00'"})
        all.push_back({"LastRewardTime", value, true, {}});
    for (const char* value : {"'yesterday'", "'2999-01-01T00:00:00.0000000+00:00'", "5", "x'00ff'", "NULL"})
        all.push_back({"LastRewardTime", value, false, {}});
    all.push_back({"Language", "'German'", true, {}});
    for (const char* value : {"'Klingon'", "5", "x'00ff'", "NULL"}) all.push_back({"Language", value, false, {}});
    return all;
}

void StoreRaw(const std::string& inPath, const StoredCase& inCase) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(inPath.c_str(), &db), SQLITE_OK);
    const std::string sql = std::string("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value);") +
                            "INSERT INTO prefs VALUES ('" + inCase.key + "', " + inCase.value + ")" +
                            (inCase.besideIt.empty() ? "" : ", " + inCase.besideIt) + ";";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

int Warnings(const lj::LogCapture& inLog) {
    int count = 0;
    for (const lj::LogCapture::Line& line : inLog.Lines())
        // The harness's own notes on where it looked for a button are no game's warnings.
        if (line.level == lj::LogLevel::Warning && line.text.rfind("tap:", 0) != 0) ++count;
    return count;
}

// Every screen that reads a stored value, and two mission starts: the menu, the settings, the
// stats, the shop's tabs, a failed run with its offer run out, the same level again, a pass and
// home, then the daily-reward calendar and its claim.
void PlayTheRoad(PlayHarness& ioGame) {
    ioGame.RunToMainMenu();
    ASSERT_TRUE(ioGame.IsShown(GameScreens::MainScreen));
    for (auto [open, close] :
         {std::pair{"SettingsButton", "SettingsCloseButton"}, std::pair{"StatsButton", "StatsCloseButton"}}) {
        ASSERT_TRUE(ioGame.Tap(open)) << open;
        ioGame.RunFrames(2);
        ASSERT_TRUE(ioGame.Tap(close)) << close;
    }
    ASSERT_TRUE(ioGame.Tap("CustomizeButton"));
    ioGame.RunFrames(2);
    ASSERT_TRUE(ioGame.Tap("PowerUpsTabButton"));
    ASSERT_TRUE(ioGame.Tap("CompanionsTabButton"));
    ASSERT_TRUE(ioGame.Tap("CustomizationCloseButton"));
    ioGame.RunFrames(2);

    ASSERT_TRUE(ioGame.Tap("PlayButton"));
    ioGame.RunFrames(1);
    ASSERT_TRUE(ioGame.Tap("ObjectiveCloseButton"));
    ioGame.RunSeconds(2.0);
    EXPECT_GT(ReferenceManager::Instance()->levelGenerator->box_count, 0) << "a level with boxes was built";
    FailRun();
    WaitForResult(ioGame);
    ioGame.RunSeconds(11.5); // the continue offer runs out; its interstitial is closed
    if (ioGame.Ads().IsShowing()) ioGame.Ads().CloseShowingAd();
    ioGame.RunFrames(2);
    ASSERT_TRUE(ioGame.Tap("PlayNextButton"));
    ioGame.RunFrames(1);
    ASSERT_TRUE(ioGame.Tap("ObjectiveCloseButton"));
    ioGame.RunSeconds(1.0);
    PassRun(0);
    WaitForResult(ioGame);
    ASSERT_TRUE(ioGame.Tap("HomeButton"));
    ioGame.RunFrames(2);
    ASSERT_TRUE(ioGame.Tap("DailyRewardButton"));
    ioGame.RunFrames(3);
    // A claim where one is due: it reads the purse and the sum of claims.
    if (ioGame.Tap("ClaimButton")) ioGame.RunFrames(2);
}

class StoredValue : public ::testing::TestWithParam<StoredCase> {};

} // namespace

TEST(StoredValues, AFreshStorePlaysTheWholeRoadWithoutAWarning) {
    PlayHarness game;
    PlayTheRoad(game);
    EXPECT_EQ(Warnings(game.Log()), 0);
}

TEST_P(StoredValue, ThePlayerGetsThroughMissionsAndScreensWithOneWarningAtMost) {
    // A hang (a build that never ends) fails here rather than stalling the whole run.
    ::alarm(120);
    const StoredCase& stored = GetParam();
    PlayHarness game({.prepareStore = [&](const std::string& inPath) { StoreRaw(inPath, stored); }});
    PlayTheRoad(game);
    ::alarm(0);
    EXPECT_EQ(Warnings(game.Log()), stored.usable ? 0 : 1);
    if (Warnings(game.Log()) > (stored.usable ? 0 : 1) || HasFailure())
        for (const lj::LogCapture::Line& line : game.Log().Lines())
            if (line.level == lj::LogLevel::Warning) ADD_FAILURE() << line.text;
}

INSTANTIATE_TEST_SUITE_P(EveryKey, StoredValue, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<StoredCase>& inInfo) {
                             std::string name = std::string(inInfo.param.key) + "_" + std::to_string(inInfo.index);
                             return name;
                         });
