#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lj;

namespace {

// A loop on a simulated clock: each frame costs inCost seconds before its swap returns, and the
// pacer's sleeps move the same clock.
struct PacedLoop {
    SimulatedClock clock;
    std::vector<double> sleeps;
    FramePacer pacer{clock, 60.0, [this](double inSeconds) {
                         sleeps.push_back(inSeconds);
                         clock.Advance(inSeconds);
                     }};

    void Frames(int inCount, double inCost) {
        for (int i = 0; i < inCount; ++i) {
            clock.Advance(inCost);
            pacer.FrameEnded();
        }
    }
};

} // namespace

TEST(FramePacer, AFrameWhoseSwapReturnsEarlyWaitsOutTheRefresh) {
    PacedLoop loop;
    loop.Frames(61, 0.002); // the first frame only starts the count
    // 60 intervals of a hair under 1/60 s: the menu draws at the display's pace, not at 500 fps.
    EXPECT_NEAR(loop.clock.Now(), 0.002 + 60 * loop.pacer.Interval(), 1e-9);
    EXPECT_GT(loop.pacer.Interval(), 0.95 / 60.0);
    EXPECT_LT(loop.pacer.Interval(), 1.0 / 60.0);
    ASSERT_EQ(loop.sleeps.size(), 60u);
    EXPECT_NEAR(loop.sleeps.back(), loop.pacer.Interval() - 0.002, 1e-9);
}

TEST(FramePacer, FramesThatAreLateOrWaitedForTheDisplayAreNeverHeldBack) {
    struct Case {
        const char* what;
        double cost;
    };
    for (const Case& c : {Case{"a swap that waits for a 60 Hz refresh", 1.0 / 60.0},
                          Case{"a swap that waits for a display a little faster than it says", 1.0 / 60.5},
                          Case{"a frame slower than the refresh", 0.040}}) {
        PacedLoop loop;
        loop.Frames(120, c.cost);
        EXPECT_TRUE(loop.sleeps.empty()) << c.what;
    }
}

TEST(FramePacer, ALateFrameStartsTheCountAgainInsteadOfRushingTheNextOnes) {
    PacedLoop loop;
    loop.Frames(2, 0.002);
    loop.Frames(1, 0.100); // a hitch
    loop.sleeps.clear();
    const double afterHitch = loop.clock.Now();
    loop.Frames(3, 0.002);
    EXPECT_EQ(loop.sleeps.size(), 3u);
    EXPECT_NEAR(loop.clock.Now(), afterHitch + 3 * loop.pacer.Interval(), 1e-9);
}

TEST(FramePacer, AnUnknownRefreshPacesAtSixtyAndARestartSkipsTheWait) {
    SimulatedClock clock;
    int sleeps = 0;
    FramePacer pacer(clock, 0.0, [&](double inSeconds) {
        ++sleeps;
        clock.Advance(inSeconds);
    });
    EXPECT_NEAR(pacer.Interval(), FramePacer(clock, 60.0).Interval(), 1e-12);
    pacer.FrameEnded();
    clock.Advance(0.001);
    pacer.Restart(); // back from a pause: the first frame shows at once
    EXPECT_EQ(pacer.FrameEnded(), 0.0);
    EXPECT_EQ(sleeps, 0);
}
