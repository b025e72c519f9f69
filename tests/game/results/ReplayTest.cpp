#include "RunSteps.h"

#include "../player/PlayerSteps.h"
#include "../player/Steering.h"
#include "game/level/Ledge.h"
#include "game/settings/BestRunsList.h"
#include "ui/Button.h"

#include "game/scene/GameScene.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayService.h"
#include "storage/ProgressStore.h"
#include "storage/SqliteStore.h"
#include "ui/Text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>

namespace fs = std::filesystem;
using namespace steps;

namespace {

// A folder of this test's own that outlives the harness that recorded into it.
fs::path TestFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path folder = fs::temp_directory_path() / ("ledgejet-replay-" + std::to_string(::getpid()) + "-" +
                                                         test->test_suite_name() + "-" + test->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::vector<char> Bytes(const fs::path& inPath) {
    std::ifstream in(inPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Recorded {
    std::string line;
    fs::path file;
};

lj::ReplayService& Replays(PlayHarness& ioGame) { return ioGame.App().Replays(); }

// A person's hands on a running level: turn, run ahead, jump, thrust, turn, until the run ends.
// inStyle varies the line taken, so a session's runs differ.
void PlayUntilTheRunEnds(PlayHarness& ioGame, int inStyle) {
    lj::ScriptedInput& fingers = ioGame.Fingers();
    // Turned about first, away from the level's ledges and its box, so that the run is lost.
    fingers.SetAxis("Horizontal", 1.0f);
    ioGame.RunSeconds(0.6);
    fingers.SetAxis("Horizontal", 0.0f);
    fingers.SetAxis("Vertical", 1.0f);
    ioGame.RunSeconds(0.5 + 0.1 * inStyle);
    fingers.Tap("Jump");
    ioGame.RunFrames(3);
    fingers.Press("Fire1");
    fingers.SetAxis("Horizontal", -0.35f + 0.2f * static_cast<float>(inStyle));
    ioGame.RunSeconds(0.4);
    fingers.Release("Fire1");
    fingers.SetAxis("Horizontal2", 0.8f);
    ioGame.RunSeconds(0.3);
    fingers.SetAxis("Horizontal2", 0.0f);
    fingers.Tap("Jump");
    // Then straight on until he runs off whatever he came down on: a fall ends the run once the
    // continue offer is turned down.
    fingers.SetAxis("Horizontal", 0.0f);
    for (int i = 0; i < 60 * 30 && Replays(ioGame).IsRunActive() && !ioGame.IsShown(GameScreens::ContinueScreen); ++i)
        ioGame.RunFrames(1);
    fingers.ReleaseAll();
    if (!ioGame.IsShown(GameScreens::ContinueScreen)) return;
    ioGame.RunSeconds(0.5);
    EXPECT_TRUE(Replays(ioGame).IsRunActive()) << "the offer is still open: the run may yet go on";
    EXPECT_TRUE(ioGame.Tap("ReturnButton"));
    ioGame.RunFrames(1);
}

// A session of inRuns lost runs in one launch, each one's kept file copied into inFolder: the
// first from the main menu, the others from retry, in a world the runs before have played in.
std::vector<Recorded> RecordSession(const fs::path& inFolder, int inRuns, int inKeepLast = 20) {
    std::vector<Recorded> runs;
    PlayHarness game;
    Replays(game).SetKeepLast(inKeepLast);
    // Runs that end in a fall: with the tutorial on, the first missions' aids would save them.
    game.Store("TUTORIAL", 1);
    StartRun(game);
    for (int i = 0; i < inRuns; ++i) {
        PlayUntilTheRunEnds(game, i);
        EXPECT_FALSE(Replays(game).IsRunActive()) << "the scripted run should have ended";
        Recorded recorded{Replays(game).LastLine(), inFolder / ("run-" + std::to_string(i) + ".ljr")};
        fs::copy_file(Replays(game).LastSavedPath(), recorded.file);
        runs.push_back(recorded);
        if (i + 1 == inRuns) {
            // Only the newest runs stay beside the store.
            int kept = 0;
            for (const auto& entry : fs::directory_iterator(Replays(game).KeptFolder()))
                kept += entry.path().filename().string().starts_with("run-") ? 1 : 0;
            EXPECT_EQ(kept, std::min(inRuns, inKeepLast));
            EXPECT_TRUE(fs::exists(Replays(game).LastSavedPath()));
            break;
        }
        game.RunSeconds(0.5);
        EXPECT_TRUE(game.Tap("PlayNextButton"));
        game.RunSeconds(1.0 + 0.37 * i);
        EXPECT_TRUE(game.Tap("ObjectiveCloseButton"));
        game.RunFrames(1);
    }
    return runs;
}

Recorded RecordRun(const fs::path& inFolder) { return RecordSession(inFolder, 1).at(0); }

struct Playback {
    int exitCode;
    std::string line;
    lj::ReplayService::Phase phase;
    std::string problem;
};

Playback PlayBack(const fs::path& inFile, bool inWindow, const std::string& inStorePath) {
    lj::AppOptions options;
    options.headless = !inWindow;
    options.replayPath = inFile.string();
    options.storePath = inStorePath;
    options.seconds = 90.0;
    options.width = 320;
    options.height = 180;
    lj::Application app(options);
    const int code = app.Run(kGameSceneName, BuildGameScene);
    return {code, app.Replays().LastLine(), app.Replays().GetPhase(), app.Replays().Problem()};
}

} // namespace

TEST(Replays, EveryRunOfASessionPlaysBackToTheSameStateHeadlessAndInAWindow) {
    const fs::path folder = TestFolder();
    const std::vector<Recorded> runs = RecordSession(folder, 4, 3);
    std::set<std::string> lines;
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        ASSERT_TRUE(runs[i].line.starts_with("replay: failed at ")) << runs[i].line;
        lines.insert(runs[i].line);
        const Playback headless = PlayBack(runs[i].file, false, (folder / "unused.db").string());
        EXPECT_EQ(headless.problem, "");
        EXPECT_EQ(headless.phase, lj::ReplayService::Phase::Ended);
        EXPECT_EQ(headless.line, runs[i].line);
        EXPECT_EQ(headless.exitCode, 0);
    }
    EXPECT_EQ(lines.size(), runs.size()) << "the runs should differ from one another";
    // Drawing the world never changes it.
    const Playback window = PlayBack(runs.back().file, true, (folder / "unused.db").string());
    EXPECT_EQ(window.problem, "");
    EXPECT_EQ(window.line, runs.back().line);
    EXPECT_EQ(window.exitCode, 0);
    fs::remove_all(folder);
}

TEST(Replays, APlaybackNeverChangesThePlayersStoreOrKeptRuns) {
    const fs::path folder = TestFolder();
    const Recorded recorded = RecordRun(folder);
    // A store of the player's own beside the run, with progress the recorded run did not have.
    const fs::path store = folder / "player" / "progress.db";
    {
        PlayHarness game;
        game.RunFrames(1);
        fs::create_directories(store.parent_path());
        fs::copy_file(game.StorePath(), store);
    }
    {
        lj::AppOptions options;
        options.headless = true;
        options.storePath = store.string();
        lj::Application app(options);
        lj::ProgressStore::Current().SetInt("LEVEL", 9);
        lj::ProgressStore::Current().SetInt("HEART", 0);
    }
    const std::vector<char> before = Bytes(store);
    const Playback playback = PlayBack(recorded.file, false, store.string());
    EXPECT_EQ(playback.line, recorded.line);
    EXPECT_EQ(Bytes(store), before);
    const auto reopened = lj::SqliteStore::Open(store.string());
    EXPECT_EQ(reopened->GetInt("LEVEL", 0), 9);
    EXPECT_EQ(reopened->GetInt("HEART", -1), 0);
    // Nothing kept beside it either: a playback is not a run of the player's.
    EXPECT_FALSE(fs::exists(store.parent_path() / "replays"));
    fs::remove_all(folder);
}

TEST(Replays, TheResultScreenPlaysTheRunAndAPassIsKeptAsTheLevelsBest) {
    PlayHarness game;
    StartRun(game);
    game.RunSeconds(1.0);
    PassRun(0);
    WaitForResult(game);
    ASSERT_TRUE(game.IsShown(GameScreens::MissionPassedScreen));
    const std::string kept = game.App().Replays().LastSavedPath();
    ASSERT_FALSE(kept.empty());

    // Watching leaves the game for the replay, and the replay comes back to the game.
    ASSERT_TRUE(game.Tap("WatchReplayButton"));
    std::optional<lj::AppOptions> watch = game.App().TakeRelaunch();
    ASSERT_TRUE(watch);
    EXPECT_EQ(watch->replayPath, kept);
    EXPECT_TRUE(watch->returnToGame);
    EXPECT_EQ(watch->storePath, game.StorePath());

    // The pass is the level's best: kept beside the store as that level's best run.
    const std::vector<lj::ReplayEntry> best = game.App().Replays().BestRuns();
    ASSERT_EQ(best.size(), 1u);
    EXPECT_EQ(best[0].header.level, 1);
    EXPECT_EQ(best[0].header.result, "passed");
    EXPECT_EQ(fs::path(best[0].path).filename(), "best-level-1.ljr");
}

// A real pass on the stats screen's best runs, beside kept files that cannot be played: those say
// why and take no tap; the pass, a page further, plays back to the state it was recorded with.
TEST(Replays, TheStatsScreenListsThePassBesideBrokenFilesAndPlaysIt) {
    const fs::path folder = TestFolder();
    std::string passLine;
    std::optional<lj::AppOptions> watch;
    {
        PlayHarness game({.seed = 10, .prepareStore = {}}); // a level 1 whose box is a few hops away
        player::StartRun(game);
        game.RunSeconds(1.0);
        Steering hand(game);
        ASSERT_TRUE(hand.PassOnTheFirstBox());
        WaitForResult(game);
        passLine = Replays(game).LastLine();
        ASSERT_TRUE(passLine.starts_with("replay: passed at ")) << passLine;

        // Beside it: a file from another version, one with a flipped byte, one that is no replay.
        const fs::path kept = Replays(game).KeptFolder();
        lj::Replay other;
        std::string error;
        ASSERT_TRUE(lj::LoadReplay((kept / "best-level-1.ljr").string(), other, error)) << error;
        other.header.gameVersion = "0.0.1";
        other.header.level = other.header.displayLevel = 2;
        ASSERT_TRUE(lj::SaveReplay((kept / "best-level-2.ljr").string(), other, error)) << error;
        fs::copy_file(kept / "best-level-1.ljr", kept / "best-level-3.ljr");
        {
            std::fstream flip(kept / "best-level-3.ljr", std::ios::in | std::ios::out | std::ios::binary);
            flip.seekp(40);
            flip.put('\x7f');
        }
        std::ofstream(kept / "best-level-4.ljr") << "not a replay";
        const std::vector<char> damaged = Bytes(kept / "best-level-3.ljr");

        ASSERT_TRUE(game.Tap("ResultStatsButton"));
        game.RunFrames(1);
        ASSERT_TRUE(game.Tap("LeaderboardTabButton"));
        game.RunFrames(1);
        const BestRunsList& runs = Handler<BestRunsList>(GameScreens::StatsScreen);
        ASSERT_EQ(runs.Entries().size(), 4u);
        ASSERT_EQ(runs.PageCount(), 2);
        EXPECT_TRUE(runs.Pager->IsActiveInScene());
        struct Shown {
            const char* level;
            const char* action;
            const char* detail;
        };
        const Shown firstPage[] = {
            {"LEVEL 4", "DAMAGED", "The file is damaged and cannot be played"},
            {"LEVEL 3", "DAMAGED", "The file is damaged and cannot be played"},
            {"LEVEL 2", "OTHER VERSION", "Recorded with version 0.0.1"},
        };
        for (size_t i = 0; i < std::size(firstPage); ++i) {
            SCOPED_TRACE(firstPage[i].level);
            EXPECT_EQ(runs.Rows[i].level->GetText(), firstPage[i].level);
            EXPECT_EQ(runs.Rows[i].action->GetText(), firstPage[i].action);
            EXPECT_EQ(runs.Rows[i].detail->GetText(), firstPage[i].detail);
            EXPECT_FALSE(game.Tap("BestRun" + std::to_string(i + 1))) << "a file that cannot be played takes no tap";
        }
        game.RunFrames(1);
        EXPECT_FALSE(game.App().TakeRelaunch());
        EXPECT_EQ(Bytes(kept / "best-level-3.ljr"), damaged) << "listing a file never changes it";

        ASSERT_TRUE(game.Tap("NextRunsButton"));
        game.RunFrames(1);
        EXPECT_EQ(runs.Page(), 1);
        EXPECT_EQ(runs.Rows[0].level->GetText(), "LEVEL 1");
        EXPECT_EQ(runs.Rows[0].action->GetText(), "REPLAY");
        EXPECT_FALSE(runs.Rows[1].button->Owner().IsActiveInScene());
        ASSERT_TRUE(game.Tap("BestRun1"));
        watch = game.App().TakeRelaunch();
        ASSERT_TRUE(watch);
        EXPECT_EQ(watch->replayPath, (kept / "best-level-1.ljr").string());
        EXPECT_TRUE(watch->returnToGame);
        fs::copy_file(watch->replayPath, folder / "best.ljr");
    }
    const Playback playback = PlayBack(folder / "best.ljr", false, (folder / "unused.db").string());
    EXPECT_EQ(playback.problem, "");
    EXPECT_EQ(playback.line, passLine);
    EXPECT_EQ(playback.exitCode, 0);
    fs::remove_all(folder);
}
