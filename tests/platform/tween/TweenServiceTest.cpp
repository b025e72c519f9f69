/*
 * Drives tweens of object positions, rect positions and scales through whole scene frames and
 * checks where the values stand and when callbacks run. A test starts a tween, sets its ease and
 * callback through the returned handle, then advances the scene in fixed steps, so the expected
 * value can be worked out from the elapsed time. The tests also cover what ends a tween early,
 * what happens when two drive one value, and durations that leave no time to run.
 */
#include "tween/TweenService.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace lj;

namespace {

struct TweenScene {
    // Declared before tweens, which is built from it; the other way round, the service would
    // receive a scene not yet constructed.
    Scene scene;
    TweenService tweens{scene};
    TweenScene() {
        scene.SetService<TweenService>(&tweens);
        // Frames calls nothing on the service itself, so tweens move only because AdvanceFrame
        // runs it as part of the scene.
        scene.AddSystem(tweens);
    }
    void Frames(int inCount, float inStep) {
        for (int i = 0; i < inCount; ++i) scene.AdvanceFrame(inStep);
    }
};

} // namespace

TEST(TweenService, AMoveFollowsItsEaseAndLandsExactlyOnTheTargetAtTheDuration) {
    TweenScene world;
    SceneObject& pilot = world.scene.CreateObject("pilot");
    pilot.GetTransform().SetPosition({1, 2, 3});
    int completions = 0;
    world.tweens.MoveObject(pilot, {11, 2, -7}, 1.0f).SetEase(Ease::InQuad).OnComplete([&] {
        ++completions;
        // The target is already set when the callback runs.
        EXPECT_EQ(pilot.GetTransform().Position(), Vec3(11, 2, -7));
    });

    // Half of the duration: InQuad gives 0.5 * 0.5 = 0.25, so x is 1 + 2.5 = 3.5 and z is 3 - 2.5
    // = 0.5.
    world.Frames(5, 0.1f);
    EXPECT_NEAR(pilot.GetTransform().Position().x, 1.0f + 10.0f * 0.25f, 1e-3f);
    EXPECT_NEAR(pilot.GetTransform().Position().z, 3.0f - 10.0f * 0.25f, 1e-3f);
    world.Frames(4, 0.1f);
    // At nine tenths the ease gives 0.81, so x is 9.1.
    EXPECT_NEAR(pilot.GetTransform().Position().x, 1.0f + 10.0f * 0.81f, 1e-3f);
    EXPECT_EQ(completions, 0);
    world.Frames(1, 0.1f);
    EXPECT_EQ(pilot.GetTransform().Position(), Vec3(11, 2, -7));
    EXPECT_EQ(completions, 1);
    // Two more seconds show that a finished tween does not call back again.
    world.Frames(20, 0.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(world.tweens.RunningCount(), 0u);
}

TEST(TweenService, ATweenCountsFromTheGameTimeItWasStartedAt) {
    TweenScene world;
    world.Frames(30, 0.1f); // three seconds into the game
    SceneObject& panel = world.scene.CreateObject("panel");
    auto& rect = panel.AddComponent<RectTransform>();
    auto handle = world.tweens.MoveRect(rect, {0, 400, 0}, 0.5f);
    world.Frames(4, 0.1f);
    EXPECT_TRUE(handle.IsRunning());
    // 0.4 s of 0.5 s is a fraction of 0.8, and 400 * 0.8 = 320: with no ease set the tween runs
    // linearly. Counted from the start of the game it would have been over at once.
    EXPECT_NEAR(rect.AnchoredPosition().y, 320.0f, 0.01f);
    world.Frames(1, 0.1f);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(rect.AnchoredPosition(), Vec3(0, 400, 0));
}

TEST(TweenService, MovingWorksInWorldSpaceUnderAMovedParent) {
    TweenScene world;
    SceneObject& carrier = world.scene.CreateObject("carrier");
    carrier.GetTransform().SetPosition({100, 0, 0});
    SceneObject& pilot = world.scene.CreateObject("pilot", &carrier);
    world.tweens.MoveObject(pilot, {0, 5, 0}, 0.2f);
    world.Frames(3, 0.1f);
    EXPECT_NEAR(glm::distance(pilot.GetTransform().Position(), Vec3(0, 5, 0)), 0.0f, 1e-4f);
    // The target is a world position. With the parent at x = 100, world x = 0 is local x = -100.
    EXPECT_NEAR(pilot.GetTransform().LocalPosition().x, -100.0f, 1e-4f);
}

TEST(TweenService, RectTweensRunOnHiddenElements) {
    TweenScene world;
    SceneObject& panel = world.scene.CreateObject("panel");
    auto& rect = panel.AddComponent<RectTransform>();
    panel.GetTransform().SetLocalScale(Vec3(0.5f));
    int completions = 0;
    world.tweens.ScaleRect(rect, Vec3(1.0f), 0.3f).SetEase(Ease::OutBack).OnComplete([&] { ++completions; });
    auto move = world.tweens.MoveRect(rect, {0, 200, 0}, 0.3f);
    // Hidden after both tweens have started. The 30 frames below last 0.5 s, enough for the 0.3 s
    // they need.
    panel.SetActive(false);
    world.Frames(30, 1.0f / 60.0f);
    // OutBack passes its target on the way, yet the last value is exactly the target.
    EXPECT_EQ(panel.GetTransform().LocalScale(), Vec3(1.0f));
    EXPECT_EQ(rect.AnchoredPosition(), Vec3(0, 200, 0));
    EXPECT_FALSE(move.IsRunning());
    EXPECT_EQ(completions, 1);
}

TEST(TweenService, RemovingTheObjectDropsItsTweensWithoutTheirCallbacks) {
    TweenScene world;
    SceneObject& parent = world.scene.CreateObject("screen");
    SceneObject& child = world.scene.CreateObject("content", &parent);
    auto& rect = child.AddComponent<RectTransform>();
    SceneObject& survivor = world.scene.CreateObject("survivor");
    int dropped = 0;
    int kept = 0;
    auto doomed = world.tweens.MoveRect(rect, {100, 0, 0}, 1.0f).OnComplete([&] { ++dropped; });
    world.tweens.MoveObject(parent, {0, 0, 9}, 1.0f).OnComplete([&] { ++dropped; });
    world.tweens.MoveObject(survivor, {0, 0, 9}, 1.0f).OnComplete([&] { ++kept; });
    // The tweens are a fifth of the way through when their objects go, so none could have finished
    // by itself.
    world.Frames(2, 0.1f);
    world.scene.Remove(parent);
    world.Frames(1, 0.1f); // the removal is carried out at the end of this frame
    EXPECT_FALSE(doomed.IsRunning());
    // Removing the parent drops its own tween and the one on its child's rect; of the three
    // started, the survivor's is left.
    EXPECT_EQ(world.tweens.RunningCount(), 1u);
    // The handle of a dropped tween is harmless.
    doomed.SetEase(Ease::InBounce).OnComplete([&] { ++dropped; });
    world.Frames(20, 0.1f);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(kept, 1);
}

TEST(TweenService, ACallbackMayChainTheNextTweenAndTheLatestTweenOfAValueWins) {
    TweenScene world;
    SceneObject& pilot = world.scene.CreateObject("pilot");
    std::vector<std::string> journal;
    world.tweens.MoveObject(pilot, {10, 0, 0}, 0.5f).OnComplete([&] {
        journal.push_back("there");
        // Started from inside the service's own update, so the service has to accept a new tween
        // while it is working through the running ones. It counts from this frame and needs five
        // more.
        world.tweens.MoveObject(pilot, {0, 0, 0}, 0.5f).OnComplete([&] { journal.push_back("back"); });
    });
    world.Frames(5, 0.1f);
    EXPECT_EQ(journal, std::vector<std::string>{"there"});
    world.Frames(5, 0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"there", "back"}));
    EXPECT_EQ(pilot.GetTransform().Position(), Vec3(0.0f));

    // Two tweens on one value: the one started later decides where it stands.
    world.tweens.MoveObject(pilot, {-50, 0, 0}, 1.0f);
    world.tweens.MoveObject(pilot, {50, 0, 0}, 1.0f);
    world.Frames(5, 0.1f);
    // Both tweens start from 0 and are halfway: the first alone would give -25, the second gives
    // 25.
    EXPECT_NEAR(pilot.GetTransform().Position().x, 25.0f, 1e-3f);
}

TEST(TweenService, ADurationOfZeroOrLessEndsAtTheNextFrame) {
    TweenScene world;
    SceneObject& pilot = world.scene.CreateObject("pilot");
    LogCapture log;
    int completions = 0;
    world.tweens.MoveObject(pilot, {1, 1, 1}, 0.0f).OnComplete([&] { ++completions; });
    world.tweens.MoveObject(pilot, {2, 2, 2}, -1.0f).OnComplete([&] { ++completions; });
    EXPECT_EQ(completions, 0) << "the callback is attached after starting, so it cannot run inside the start";
    world.Frames(1, 0.02f);
    EXPECT_EQ(completions, 2);
    // Both end in the same frame, and the one started later leaves its target standing.
    EXPECT_EQ(pilot.GetTransform().Position(), Vec3(2, 2, 2));
    EXPECT_EQ(log.Count("duration"), 1);
}
