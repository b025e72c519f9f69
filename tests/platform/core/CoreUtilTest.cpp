#include "core/CheckedValue.h"
#include "core/Event.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/Random.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace lj;

TEST(Event, ListenersRunInTheOrderAddedBeforeInvokeReturns) {
    Event<int> event;
    std::vector<std::string> calls;
    event.AddListener([&](int v) { calls.push_back("first " + std::to_string(v)); });
    event.AddListener([&](int v) {
        calls.push_back("second " + std::to_string(v));
        // Runs on each Invoke, so each call adds one more "late" listener, which is first heard on
        // the call after.
        event.AddListener([&](int) { calls.push_back("late"); });
    });
    event.Invoke(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 7", "second 7"}));
    event.Invoke(8);
    // Two lines from the first call and three from the second: first, second and the "late" added
    // during the first call. The one added during the second call is still waiting.
    EXPECT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[4], "late");
}

TEST(Event, AListenerThatAddsListenersKeepsRunningOnItsOwnState) {
    Event<> event;
    std::vector<std::string> calls;
    // A small listener is kept inside the list's own storage: adding listeners during its call
    // must not move it away from under itself (it reads its captures after adding).
    event.AddListener([&event, &calls] {
        for (int i = 0; i < 8; ++i) event.AddListener([&calls] { calls.push_back("added"); });
        calls.push_back("grower");
    });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"grower"}));
    calls.clear();
    event.Invoke();
    ASSERT_EQ(calls.size(), 9u); // the grower again and its first 8; the next 8 wait
    EXPECT_EQ(calls[0], "grower");
}

TEST(Event, ASubscriptionTakenBackDuringACallIsSkippedAndOneTakenMeanwhileWaits) {
    Event<int> event;
    std::vector<std::string> calls;
    EventSubscription second;
    EventSubscription late;
    event.AddListener([&](int inDay) {
        calls.push_back("first " + std::to_string(inDay));
        // second is captured by reference and filled in below, after this listener was added. It
        // comes later in the order, so it is taken back before its turn.
        second.Reset();
        late = event.Subscribe([&](int) { calls.push_back("late"); });
    });
    second = event.Subscribe([&](int) { calls.push_back("second"); });
    event.Invoke(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 4"}));
    EXPECT_FALSE(second.IsActive());
    // The first listener and late are left; second no longer counts.
    EXPECT_EQ(event.ListenerCount(), 2u);
    late = {}; // dropping a subscription takes its listener back (the first then subscribes again)
    calls.clear();
    event.Invoke(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 5"}));
}

TEST(Event, ASubscriptionOutlivesItsEventAndACopyLeavesSubscriptionsBehind) {
    EventSubscription kept;
    int original = 0, lasting = 0;
    {
        Event<> event;
        event.AddListener([&] { ++lasting; });
        kept = event.Subscribe([&] { ++original; });
        // A listener added with AddListener goes along into the copy, while one added with
        // Subscribe stays with the original. Invoking the copy therefore raises lasting only.
        Event<> copy = event;
        copy.Invoke();
        EXPECT_EQ(lasting, 1);
        EXPECT_EQ(original, 0); // the subscriber listens to the event it subscribed to only
        kept.Reset();
        // Subscribed afresh so that kept is still active when the event is destroyed at the end of
        // this block.
        kept = event.Subscribe([&] { ++original; });
    }
    EXPECT_FALSE(kept.IsActive());
    kept.Reset(); // the event is gone: nothing to take back, nothing touched
}

TEST(CheckedValue, KeepsWhatIsInsideAndReplacesTheRestWithOneLineSayingSo) {
    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float value, expected;
        int lines;
    };
    for (const Case& c :
         {Case{0.0f, 0.0f, 0}, Case{1.0f, 1.0f, 0}, Case{1.5f, 0.25f, 1}, Case{-0.1f, 0.25f, 1}, Case{nan, 0.25f, 1}}) {
        const int before = log.Count("is outside");
        EXPECT_EQ(InRangeOr(c.value, 0.0f, 1.0f, 0.25f, "volume"), c.expected) << c.value;
        EXPECT_EQ(log.Count("is outside") - before, c.lines) << c.value;
    }
    EXPECT_EQ(ClampedToRange(9000, 1, 4096, "width", "Sky"), 4096);
    EXPECT_EQ(ClampedToRange(0, 1, 4096, "width"), 1);
    EXPECT_TRUE(log.Contains("\"Sky\": width 9000 is outside 1..4096; 4096 is used"));
    EXPECT_EQ(InRangeOr(40, 0, 31, 0, "layer"), 0);
}

TEST(Random, ASavedStateGoesOnWithTheSameDrawsAndAForeignOneIsRefused) {
    Random::Seed(7);
    for (int i = 0; i < 1000; ++i) Random::Range(0, 100); // somewhere in the middle of the stream
    std::vector<uint32_t> state;
    Random::SaveState(state);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random::Range(0, 1 << 30));
    // Moves the generator elsewhere, so the 50 draws can only repeat if LoadState really brings
    // the saved position back.
    Random::Seed(99);
    ASSERT_TRUE(Random::LoadState(state));
    std::vector<int> again;
    for (int i = 0; i < 50; ++i) again.push_back(Random::Range(0, 1 << 30));
    EXPECT_EQ(again, first);

    const int next = Random::Range(0, 1 << 30);
    Random::SaveState(state);
    // Three words do not make a state. The state saved just before and the one saved just after
    // must match, so a refusal may not leave the generator partly overwritten.
    EXPECT_FALSE(Random::LoadState({1, 2, 3}));
    std::vector<uint32_t> unchanged;
    Random::SaveState(unchanged);
    EXPECT_EQ(unchanged, state) << "a refused state leaves the generator alone";
    (void)next;
}

TEST(Random, IntegerDrawsExcludeTheUpperBoundAndRealDrawsReachBothEnds) {
    Random::Seed(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        // The argument types pick the overload: with integers the upper bound is left out, so this
        // gives 0 or 1, while the float call below may return its upper bound.
        const int n = Random::Range(0, 2);
        ASSERT_TRUE(n == 0 || n == 1);
        const float f = Random::Range(-1.5f, 1.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 1.5f);
        sawLow |= n == 0;
        sawHigh |= n == 1;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // With both bounds equal there is nothing to choose from, and the lower bound comes back.
    EXPECT_EQ(Random::Range(5, 5), 5);

    Random::Seed(7);
    const int a = Random::Range(0, 1000);
    Random::Seed(7);
    EXPECT_EQ(Random::Range(0, 1000), a) << "a seed repeats the draws";
}

TEST(Log, ACaptureRecordsLinesAndLevels) {
    LogCapture capture;
    Log::Info("hello {}", 1);
    Log::Warning("careful");
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].text, "hello 1");
    EXPECT_EQ(capture.Lines()[1].level, LogLevel::Warning);
    // Contains looks for a part of a line, so "care" finds "careful".
    EXPECT_TRUE(capture.Contains("care"));
}

TEST(Math, EulerAppliesZThenXThenY) {
    // Euler(90, heading, 0) looks straight down, turned by the heading.
    const Vec3 down = Forward(Euler(90, 30, 0));
    EXPECT_NEAR(down.y, -1.0f, 1e-5f);
    // The pitch of 90 tips up from +y to +z, then the heading of 90 turns +z to +x. In the other
    // order the heading would leave +y where it is and up would end at +z.
    const Vec3 up = Up(Euler(90, 90, 0));
    EXPECT_NEAR(up.x, 1.0f, 1e-5f) << "the heading turns where the top of the view points";

    // The pitch of 20 stays well clear of 90, where heading and roll turn about the same axis and
    // the three angles could not be told apart again.
    const Vec3 angles = EulerAngles(Euler(20, 250, 10));
    EXPECT_NEAR(angles.x, 20, 1e-3f);
    EXPECT_NEAR(angles.y, 250, 1e-3f);
    EXPECT_NEAR(angles.z, 10, 1e-3f);
    const Quat look = LookRotation(Vec3(1, 0, 0));
    EXPECT_NEAR(glm::distance(Forward(look), Vec3(1, 0, 0)), 0.0f, 1e-5f);
}

#include "core/Component.h"
#include "core/Scene.h"

namespace {
// Serves as an owner to tie event listeners to, so that removing its object can silence them.
struct Listener : lj::ComponentOf<Listener> {
    int* heard = nullptr;
};
} // namespace

TEST(Event, AListenerOwnedByARemovedComponentIsSkipped) {
    Scene scene;
    Event<> event;
    int kept = 0, gone = 0;
    auto& stays = scene.CreateObject("stays").AddComponent<Listener>();
    auto& leaves = scene.CreateObject("leaves").AddComponent<Listener>();
    event.AddListener(stays, [&] { ++kept; });
    event.AddListener(leaves, [&] { ++gone; });
    event.Invoke();
    scene.Remove(leaves.Owner());
    event.Invoke(); // removed but not yet freed: it still hears this one
    scene.AdvanceFrame(0.02f);
    event.Invoke();
    EXPECT_EQ(kept, 3);
    // The leaving listener hears the first call and the one between Remove and AdvanceFrame. The
    // frame frees its object, so the third call reaches only the one that stays.
    EXPECT_EQ(gone, 2);
}
