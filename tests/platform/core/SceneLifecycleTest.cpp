/*
 * Pins down when a scene calls component hooks and systems: the order inside a frame, fixed
 * physics steps, hiding and showing, delayed creation, removal and scene loading. Most tests give
 * a Recorder a journal, drive the scene with AdvanceFrame and compare the entries in order.
 * Clearing the journal first keeps the creation hooks out of such a comparison.
 */
#include "Recorder.h"

#include "core/SceneSystem.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace lj;
using Journal = std::vector<std::string>;

namespace {

int CountOf(const Journal& inJournal, const std::string& inEntry) {
    return static_cast<int>(std::count(inJournal.begin(), inJournal.end(), inEntry));
}

// Writes into the same journal as the Recorder, so one comparison shows how system calls
// interleave with component hooks.
struct OrderSystem : SceneSystem {
    Journal* journal;
    explicit OrderSystem(Journal* inJournal) : journal(inJournal) {}
    void ReadInput(Scene&) override { journal->push_back("sys:Input"); }
    void StepWorld(Scene&, float) override { journal->push_back("sys:World"); }
    void AdvanceTweens(Scene&, float) override { journal->push_back("sys:Tweens"); }
    void AdvanceAnimation(Scene&, float) override { journal->push_back("sys:Animation"); }
    void Render(Scene&) override { journal->push_back("sys:Render"); }
};

// Overrides a single hook, so its mask must hold exactly one bit; the counter shows when the calls
// stop.
struct FrameOnly : ComponentOf<FrameOnly> {
    int frames = 0;
    void OnFrame() override { ++frames; }
};

// Schedules a call from OnFrame, so the call's place in the frame shows up in the journal.
struct CallScheduler : ComponentOf<CallScheduler> {
    Journal* journal = nullptr;
    bool scheduled = false;
    void OnFrame() override {
        // Limits the call to the first frame, so the second frame's entries show the order without
        // it.
        if (scheduled) return;
        scheduled = true;
        Schedule("Note", 0.0f, [this] { journal->push_back("call:Delayed"); });
    }
};

} // namespace

TEST(SceneLifecycle, OneFrameRunsHooksAndSystemsInTheDocumentedOrder) {
    Journal journal;
    Scene scene;
    OrderSystem system(&journal);
    scene.AddSystem(system);
    scene.CreateObject("a").AddComponent<Recorder>(&journal);
    auto& caller = scene.CreateObject("b").AddComponent<CallScheduler>();
    caller.journal = &journal;
    // Adding a component to an active object runs Create and Show at once, while FirstRun waits
    // for the next frame.
    EXPECT_EQ(journal, (Journal{"r:Create", "r:Show"}));

    journal.clear();
    scene.AdvanceFrame(0.02f); // one physics step; the call made in OnFrame is due in this frame
    scene.AdvanceFrame(0.02f);
    // FirstRun comes before the first physics step and is absent from the second frame. The zero
    // delay is already due when OnFrame schedules it, so the call lands between Frame and the
    // tweens of the same frame.
    const Journal expected{"sys:Input",     "r:FirstRun",   "r:Step",        "sys:World",    "r:Frame",
                           "call:Delayed",  "sys:Tweens",   "sys:Animation", "r:AfterFrame", "sys:Render",
                           "sys:Input",     "r:Step",       "sys:World",     "r:Frame",      "sys:Tweens",
                           "sys:Animation", "r:AfterFrame", "sys:Render"};
    EXPECT_EQ(journal, expected);
}

TEST(SceneLifecycle, PhysicsStepsFollowElapsedTimeAtTheFixedStep) {
    Journal journal;
    Scene scene;
    scene.CreateObject("a").AddComponent<Recorder>(&journal);
    for (int i = 0; i < 60; ++i) scene.AdvanceFrame(1.0f / 60.0f);
    // Sixty frames of 1/60 s make one second, which is 50 steps of 0.02 s, so some frames run no
    // step at all.
    EXPECT_EQ(CountOf(journal, "r:Step"), 50);
    EXPECT_EQ(CountOf(journal, "r:Frame"), 60);
    EXPECT_NEAR(scene.Time().time, 1.0, 1e-6);

    // One long frame catches up with every step it owes.
    scene.AdvanceFrame(0.1f);
    // 0.1 s owes five steps of 0.02 s, which takes the count from 50 to 55.
    EXPECT_EQ(CountOf(journal, "r:Step"), 55);
}

TEST(SceneLifecycle, HidingAndShowingRunOnceAndHiddenComponentsGetNoCalls) {
    Journal journal;
    Scene scene;
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& child = scene.CreateObject("child", &parent);
    child.AddComponent<Recorder>(&journal);
    scene.AdvanceFrame(0.02f);

    journal.clear();
    parent.SetActive(false);
    // Repeating the same state must not fire the hook again, here or when showing below.
    parent.SetActive(false);
    EXPECT_FALSE(child.IsActiveInScene());
    // The child's own flag is untouched; it is inactive only through its parent.
    EXPECT_TRUE(child.IsActiveSelf());
    // Runs a frame while hidden: a Step, Frame or AfterFrame entry from it would break the
    // comparison below.
    scene.AdvanceFrame(0.02f);
    parent.SetActive(true);
    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"r:Hide", "r:Show"}));
}

TEST(SceneLifecycle, ComponentsOnAHiddenObjectAreCreatedWhenItIsFirstShown) {
    Journal journal;
    Scene scene;
    SceneObject& object = scene.CreateObject("late");
    object.SetActive(false);
    object.AddComponent<Recorder>(&journal);
    // A whole frame passes without even Create, because the object has not been shown yet.
    scene.AdvanceFrame(0.02f);
    EXPECT_TRUE(journal.empty());
    object.SetActive(true);
    scene.AdvanceFrame(0.02f);
    EXPECT_EQ(journal, (Journal{"r:Create", "r:Show", "r:FirstRun", "r:Step", "r:Frame", "r:AfterFrame"}));
}

TEST(SceneLifecycle, AuthoringCreatesComponentsOnlyAfterEveryFieldIsSet) {
    Journal journal;
    Scene scene;
    std::string nameAtCreate;
    // Copies its value out during OnCreate, which reveals whether the field was already set at
    // that moment.
    struct Peek : ComponentOf<Peek> {
        std::string* seen = nullptr;
        std::string value;
        void OnCreate() override { *seen = value; }
    };
    {
        // Holds creation back until the scope closes. Without it OnCreate would run inside
        // AddComponent, before seen is set, and write through a null pointer.
        Scene::AuthoringScope authoring(scene);
        auto& peek = scene.CreateObject("a").AddComponent<Peek>();
        peek.seen = &nameAtCreate;
        peek.value = "authored";
        scene.CreateObject("b").AddComponent<Recorder>(&journal);
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_EQ(nameAtCreate, "authored");
    EXPECT_EQ(journal, (Journal{"r:Create", "r:Show"}));
}

TEST(SceneLifecycle, DisabledComponentsAndHookMasks) {
    Scene scene;
    auto& frameOnly = scene.CreateObject("a").AddComponent<FrameOnly>();
    EXPECT_EQ(frameOnly.Hooks(), uint32_t(Hook_Frame));
    Journal journal;
    auto& recorder = scene.CreateObject("b").AddComponent<Recorder>(&journal);
    // Create and FirstRun are overridden as well but have no part in the mask.
    EXPECT_EQ(recorder.Hooks(), uint32_t(Hook_Frame | Hook_PhysicsStep | Hook_AfterFrame | Hook_Show | Hook_Hide));

    scene.AdvanceFrame(0.02f);
    // The frame before this counts and the one after must not, which leaves the counter at 1.
    frameOnly.SetEnabled(false);
    scene.AdvanceFrame(0.02f);
    EXPECT_EQ(frameOnly.frames, 1);
}

TEST(SceneLifecycle, RemovalHidesAtOnceAndFreesAtTheEndOfTheFrame) {
    Journal journal;
    Scene scene;
    SceneObject& object = scene.CreateObject("doomed");
    object.AddComponent<Recorder>(&journal);
    scene.CreateObject("child", &object);
    int removedEvents = 0;
    scene.ObjectRemoved.AddListener([&](SceneObject&) { ++removedEvents; });
    // Taken with the parent and its child both present. Removing the parent takes the child along,
    // so the count must fall by two and the event must fire twice.
    const size_t before = scene.ObjectCount();

    scene.Remove(object);
    EXPECT_FALSE(object.IsActiveInScene());
    EXPECT_EQ(journal.back(), "r:Hide");
    EXPECT_EQ(scene.ObjectCount(), before); // still there until the frame ends
    scene.AdvanceFrame(0.02f);
    EXPECT_EQ(scene.ObjectCount(), before - 2);
    EXPECT_EQ(removedEvents, 2);
    // The object was hidden before its first frame, so the frame that frees it gives it no Frame
    // call.
    EXPECT_EQ(CountOf(journal, "r:Frame"), 0);
}

TEST(SceneLifecycle, LoadingAgainKeepsOnlyTheObjectsMarkedToSurvive) {
    Scene scene;
    int builds = 0;
    scene.RegisterSceneBuilder("Game", [&](Scene& s) {
        ++builds;
        SceneObject& keeper = s.CreateObject("keeper");
        // Only the first build marks its keeper. The mark later tells the survivor from the
        // unmarked keeper of the second build.
        if (builds == 1) keeper.SetSurvivesLoad();
        s.CreateObject("plain");
    });
    scene.LoadScene("Game");
    scene.AdvanceFrame(0.02f);
    EXPECT_EQ(scene.ObjectCount(), 2u);

    // Asks for the active scene by its own name, so the same builder runs a second time by the end
    // of the next frame.
    scene.RequestLoadScene(scene.ActiveSceneName());
    scene.AdvanceFrame(0.02f);
    EXPECT_EQ(builds, 2);
    // The first keeper survived; the second build added a keeper and a plain object.
    EXPECT_EQ(scene.ObjectCount(), 3u);
    // Two objects now share this name, and the lookup must return the older one, which carries the
    // mark.
    EXPECT_TRUE(scene.Find("keeper")->SurvivesLoad());
}
