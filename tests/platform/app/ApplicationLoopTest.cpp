// The application's loop in its three steps, as a native run and a browser's animation frames
// drive it: Start, RunFrame until it says the loop is over, Stop.
#include "app/Application.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace lj;

namespace {

namespace fs = std::filesystem;

class ApplicationLoop : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("lj-loop-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    AppOptions Options(bool inHeadless, double inSeconds) const {
        AppOptions options;
        options.headless = inHeadless;
        options.seconds = inSeconds;
        options.storePath = (m_dir / "progress.db").string();
        options.width = 320;
        options.height = 180;
        return options;
    }
    static Scene::SceneBuilder EmptyScene() {
        return [](Scene&) {};
    }
    // Runs frames until the loop is over; the count of frames that said "go on".
    static int RunToTheEnd(Application& ioApp, int inAtMost = 10'000) {
        int frames = 0;
        while (frames < inAtMost && ioApp.RunFrame()) ++frames;
        return frames;
    }

    fs::path m_dir;
};

TEST_F(ApplicationLoop, HeadlessFramesStopAtTheTimeLimitAndStayStopped) {
    struct Case {
        double seconds;
        int frames; // frames run before the loop is over
    };
    // 1/60 s frames; a limit of 0 runs none; the frame that reaches the limit is the last.
    for (const Case& c : {Case{1.0, 59}, Case{0.5, 29}, Case{0.0, 0}}) {
        SCOPED_TRACE(c.seconds);
        Application app(Options(true, c.seconds));
        ASSERT_TRUE(app.Start("loop", EmptyScene()));
        EXPECT_EQ(RunToTheEnd(app), c.frames);
        const double endedAt = app.GetScene().Time().time;
        EXPECT_NEAR(endedAt, c.seconds, 1e-6);
        EXPECT_FALSE(app.RunFrame()) << "a loop that is over stays over";
        EXPECT_EQ(app.GetScene().Time().time, endedAt) << "and runs no more frames";
        EXPECT_EQ(app.Stop(), 0);
        EXPECT_EQ(app.Stop(), 0) << "stopping twice is harmless";
        EXPECT_FALSE(app.RunFrame());
    }
}

TEST_F(ApplicationLoop, QuitEndsTheLoopAfterTheFrameThatAskedIt) {
    Application app(Options(true, -1.0));
    ASSERT_TRUE(app.Start("loop", EmptyScene()));
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(app.RunFrame());
    Application::Quit();
    EXPECT_FALSE(app.RunFrame());
    EXPECT_EQ(app.GetScene().Time().frameCount, 10u);
    EXPECT_EQ(app.Stop(), 0);
}

TEST_F(ApplicationLoop, NoFrameRunsBeforeStartOrAfterStop) {
    Application app(Options(true, -1.0));
    EXPECT_FALSE(app.RunFrame());
    EXPECT_EQ(app.Stop(), 0) << "a stop before the start does nothing";
    ASSERT_TRUE(app.Start("loop", EmptyScene()));
    EXPECT_TRUE(app.RunFrame()) << "a frame asked too early does not end the loop";
    EXPECT_EQ(app.Stop(), 0);
    EXPECT_FALSE(app.RunFrame());
    EXPECT_EQ(app.GetScene().Time().frameCount, 1u);
}

TEST_F(ApplicationLoop, HeadlessAwayFramesMoveNothing) {
    Application app(Options(true, -1.0));
    ASSERT_TRUE(app.Start("loop", EmptyScene()));
    app.SetAway(true);
    EXPECT_TRUE(app.RunFrame());
    EXPECT_EQ(app.GetScene().Time().frameCount, 0u);
    app.SetAway(false);
    EXPECT_TRUE(app.RunFrame());
    EXPECT_EQ(app.GetScene().Time().frameCount, 1u);
}

TEST_F(ApplicationLoop, RunIsStartFramesStop) {
    Application app(Options(true, 2.0));
    EXPECT_EQ(app.Run("loop", EmptyScene()), 0);
    EXPECT_NEAR(app.GetScene().Time().time, 2.0, 1e-6);
    EXPECT_FALSE(app.RunFrame());
}

// A windowed run (SDL's offscreen driver in the tests): focus lost is "away", and away frames
// move nothing until the player is back.
TEST_F(ApplicationLoop, AwayFramesMoveNothingAndFocusLossMakesTheGameAway) {
    Application app(Options(false, -1.0));
    if (!app.Start("loop", EmptyScene())) GTEST_SKIP() << "no window or GLES 3 here";
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.RunFrame());
    const uint64_t framesBefore = app.GetScene().Time().frameCount;
    EXPECT_EQ(framesBefore, 3u);

    const double timeBefore = app.GetScene().Time().time;
    app.SetAway(true);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(app.RunFrame()) << "away is not the end of the loop";
    EXPECT_EQ(app.GetScene().Time().frameCount, framesBefore + 1) << "one frame shows the paused sign, then none";
    EXPECT_EQ(app.GetScene().Time().time, timeBefore) << "and it moves no game time";
    app.SetAway(false);
    ASSERT_TRUE(app.RunFrame());
    EXPECT_EQ(app.GetScene().Time().frameCount, framesBefore + 2);

    // The window's own focus events reach the same switch.
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    lost.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    ASSERT_EQ(SDL_PushEvent(&lost), 1);
    ASSERT_TRUE(app.RunFrame());
    EXPECT_TRUE(app.IsAway());
    SDL_Event gained = lost;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    ASSERT_EQ(SDL_PushEvent(&gained), 1);
    ASSERT_TRUE(app.RunFrame());
    EXPECT_FALSE(app.IsAway());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_FALSE(app.RunFrame()) << "closing the window ends the loop";
    EXPECT_EQ(app.Stop(), 0);
}

} // namespace
