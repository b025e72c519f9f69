#include "RunSteps.h"

#include "game/scene/GameScene.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayService.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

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

// A person's hands on a running level: run ahead, jump, thrust, turn, until the run ends.
void PlayUntilTheRunEnds(PlayHarness& ioGame) {
    lj::ScriptedInput& fingers = ioGame.Fingers();
    fingers.SetAxis("Vertical", 1.0f);
    ioGame.RunSeconds(0.7);
    fingers.Tap("Jump");
    ioGame.RunFrames(3);
    fingers.Press("Fire1");
    fingers.SetAxis("Horizontal", -0.35f);
    ioGame.RunSeconds(0.4);
    fingers.Release("Fire1");
    fingers.SetAxis("Horizontal2", 0.8f);
    ioGame.RunSeconds(0.3);
    fingers.SetAxis("Horizontal2", 0.0f);
    fingers.Tap("Jump");
    for (int i = 0; i < 60 * 30 && Replays(ioGame).IsRunActive(); ++i) ioGame.RunFrames(1);
    fingers.ReleaseAll();
}

// Plays the run and copies its kept file into inFolder. inRunsBefore runs are played and lost
// first, so the recorded one starts from play next with a world that has been played in.
Recorded RecordRun(const fs::path& inFolder, int inRunsBefore) {
    PlayHarness game;
    StartRun(game);
    for (int i = 0; i < inRunsBefore; ++i) {
        PlayUntilTheRunEnds(game);
        game.RunSeconds(1.0);
        EXPECT_TRUE(game.Tap("ReturnButton"));
        game.RunSeconds(0.5);
        EXPECT_TRUE(game.Tap("PlayNextButton"));
        game.RunSeconds(1.0);
        EXPECT_TRUE(game.Tap("ObjectiveCloseButton"));
        game.RunFrames(1);
    }
    PlayUntilTheRunEnds(game);
    EXPECT_FALSE(Replays(game).IsRunActive()) << "the scripted run should have ended";
    Recorded recorded{Replays(game).LastLine(), inFolder / "run.ljr"};
    fs::copy_file(Replays(game).LastSavedPath(), recorded.file);
    return recorded;
}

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

TEST(Replays, ARecordedRunPlaysBackToTheSameStateHeadlessAndInAWindow) {
    const fs::path folder = TestFolder();
    // The first run of a launch, and one started from play next after two lost runs.
    for (const int runsBefore : {0, 2}) {
        SCOPED_TRACE("runs before: " + std::to_string(runsBefore));
        fs::remove(folder / "run.ljr");
        const Recorded recorded = RecordRun(folder, runsBefore);
        ASSERT_TRUE(recorded.line.starts_with("replay: failed at ")) << recorded.line;

        const Playback headless = PlayBack(recorded.file, false, (folder / "unused.db").string());
        EXPECT_EQ(headless.problem, "");
        EXPECT_EQ(headless.phase, lj::ReplayService::Phase::Ended);
        EXPECT_EQ(headless.line, recorded.line);
        EXPECT_EQ(headless.exitCode, 0);
        if (runsBefore == 0) {
            // Drawing the world never changes it.
            const Playback window = PlayBack(recorded.file, true, (folder / "unused.db").string());
            EXPECT_EQ(window.problem, "");
            EXPECT_EQ(window.line, recorded.line);
            EXPECT_EQ(window.exitCode, 0);
        }
    }
    fs::remove_all(folder);
}
