#include "core/Component.h"
#include "core/Scene.h"

#include <gtest/gtest.h>

using namespace lj;

namespace {

struct Counter : ComponentOf<Counter> {
    std::vector<double> ticks;
    bool hideSelfAtSecondTick = false;

    Sequence CountUp(int inSteps) {
        for (int i = 0; i < inSteps; ++i) {
            ticks.push_back(GetScene().Time().time);
            // Hides the owner from inside the running sequence, so the coroutine reaches the wait
            // below with its object already hidden.
            if (hideSelfAtSecondTick && i == 1) Owner().SetActive(false);
            co_await WaitSeconds(1.0f);
        }
    }
};

void RunSeconds(Scene& ioScene, double inSeconds) {
    // Adding 0.5 rounds to the nearest frame: 0.7 s gives 42 frames even if the product falls just
    // short of 42.
    const int frames = static_cast<int>(inSeconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) ioScene.AdvanceFrame(1.0f / 60.0f);
}

} // namespace

TEST(Scheduler, ADelayedCallRunsOnceWhenItsTimeComesEvenWhileHidden) {
    Scene scene;
    auto& owner = scene.CreateObject("manager").AddComponent<Counter>();
    int runs = 0;
    double ranAt = 0;
    owner.Schedule("SetGameOver", 0.75f, [&] {
        ++runs;
        ranAt = scene.Time().time;
    });
    EXPECT_EQ(scene.GetScheduler().PendingCalls("SetGameOver"), 1);
    RunSeconds(scene, 0.7);
    EXPECT_EQ(runs, 0);
    owner.Owner().SetActive(false);
    RunSeconds(scene, 1.0);
    EXPECT_EQ(runs, 1);
    EXPECT_GE(ranAt, 0.75);
    // Due calls are noticed frame by frame, so this one may be up to 1/60 s late but no more.
    EXPECT_LT(ranAt, 0.75 + 1.0 / 60.0 + 1e-9);
    EXPECT_EQ(scene.GetScheduler().PendingCalls("SetGameOver"), 0);
}

TEST(Scheduler, ASequenceWaitsOneSecondBetweenSteps) {
    Scene scene;
    auto& counter = scene.CreateObject("splash").AddComponent<Counter>();
    counter.StartSequence(counter.CountUp(4));
    ASSERT_EQ(counter.ticks.size(), 1u) << "runs to its first wait at once";
    RunSeconds(scene, 5.0);
    ASSERT_EQ(counter.ticks.size(), 4u);
    for (size_t i = 1; i < counter.ticks.size(); ++i)
        EXPECT_NEAR(counter.ticks[i] - counter.ticks[i - 1], 1.0, 1.0 / 60 + 1e-9);
    EXPECT_EQ(scene.GetScheduler().RunningSequences(), 0);
}

TEST(Scheduler, ASequenceEndsWhenItsObjectIsHidden) {
    Scene scene;
    SceneObject& parent = scene.CreateObject("screen");
    auto& counter = scene.CreateObject("offer", &parent).AddComponent<Counter>();
    counter.StartSequence(counter.CountUp(10));
    RunSeconds(scene, 2.5);
    // Ticks near 0, 1 and 2 s; the fourth would be due near 3 s.
    EXPECT_EQ(counter.ticks.size(), 3u);
    parent.SetActive(false); // hiding a parent hides the owner too
    EXPECT_EQ(scene.GetScheduler().RunningSequences(), 0);
    parent.SetActive(true);
    RunSeconds(scene, 3.0);
    EXPECT_EQ(counter.ticks.size(), 3u) << "showing again does not bring the sequence back";
}

TEST(Scheduler, ASequenceThatHidesItsOwnObjectEndsSafely) {
    Scene scene;
    auto& counter = scene.CreateObject("self").AddComponent<Counter>();
    counter.hideSelfAtSecondTick = true;
    counter.StartSequence(counter.CountUp(10));
    RunSeconds(scene, 4.0);
    // The ticks near 0 and 1 s remain, and the second one hid the object.
    EXPECT_EQ(counter.ticks.size(), 2u);
    EXPECT_EQ(scene.GetScheduler().RunningSequences(), 0);
}

TEST(Scheduler, NextFrameFromAPhysicsStepWaitsForTheNextFrame) {
    // Starts its sequence inside a physics step, which comes before OnFrame, so a wait for the
    // next frame could wrongly end later in the same one.
    struct Stepper : ComponentOf<Stepper> {
        std::vector<long> frames;
        bool started = false;
        Sequence Twice() {
            frames.push_back(GetScene().Time().frameCount);
            co_await NextFrame();
            frames.push_back(GetScene().Time().frameCount);
        }
        void OnPhysicsStep() override {
            if (started) return;
            started = true;
            StartSequence(Twice());
        }
    };
    Scene scene;
    auto& stepper = scene.CreateObject("stepper").AddComponent<Stepper>();
    scene.AdvanceFrame(0.02f);
    scene.AdvanceFrame(0.02f);
    ASSERT_EQ(stepper.frames.size(), 2u);
    EXPECT_EQ(stepper.frames[1], stepper.frames[0] + 1);
}
