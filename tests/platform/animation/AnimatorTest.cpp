/*
 * Checks the damping function, the animator component and the compiling of state machine
 * descriptions. Most animator tests build a character in a scene, set parameters, advance frames
 * and read back the state, the normalised time or the root motion. Parameters take effect on
 * transitions when a frame runs, so a test sets them before it advances the scene. RootMotionTaker
 * stands in for the component that receives root motion, and LogCapture lets tests count the
 * messages about bad input. Frame times are passed in by hand, which makes the expected distances
 * and durations exact enough to compare.
 */
#include "AnimationFixture.h"

#include "animation/Animator.h"
#include "animation/CharacterStateMachine.h"
#include "animation/SmoothDamp.h"

#include "core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace lj;

namespace {

// Takes the root motion the way the character's motor does, and counts the calls.
struct RootMotionTaker : ComponentOf<RootMotionTaker> {
    // The count shows how often the hook ran, and lastDelta keeps the move read during the latest
    // call. Together they tell "not called" from "called with no movement".
    int calls = 0;
    Vec3 lastDelta{0.0f};
    void OnRootMotion() override {
        ++calls;
        lastDelta = GetComponent<Animator>()->DeltaPosition();
    }
};

// The base class is built first, so scene and animation are ready when these initialisers run.
// Both members are references to things held by the scene and must not be used after it is gone.
struct CharacterFixture : AnimationFixture {
    SceneObject& character = scene.CreateObject("character");
    Animator& animator = character.AddComponent<Animator>(BuildCharacterController());
};

// Compares by distance, with a tolerance of 1e-5, and puts both vectors in the failure message. A
// vector holding a NaN fails, because the comparison with the tolerance is then false.
testing::AssertionResult Near(const Vec3& inActual, const Vec3& inExpected) {
    if (glm::distance(inActual, inExpected) < 1e-5f) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << inActual.x << ", " << inActual.y << ", " << inActual.z << ") is not ("
                                       << inExpected.x << ", " << inExpected.y << ", " << inExpected.z << ")";
}

} // namespace

// Runs from 0.25 toward targets above and below it, feeding velocity back into each step. Arrival
// means exact equality, so a value that only creeps ever closer would fail.
TEST(SmoothDamp, ApproachesWithoutOvershootAndArrivesExactly) {
    const float targets[] = {1.0f, -0.5f, 0.0f, 3.0f};
    for (const float target : targets) {
        float value = 0.25f;
        float velocity = 0.0f;
        float previousGap = std::fabs(target - value);
        int stepsToArrive = -1;
        for (int step = 0; step < 100 && stepsToArrive < 0; ++step) {
            value = SmoothDamp(value, target, velocity, 0.1f, 0.02f);
            const float gap = std::fabs(target - value);
            ASSERT_LE(gap, previousGap) << "never moves away from " << target;
            // The product keeps its sign while the value stays on the starting side. Toward 1 the
            // first factor is 0.75, so a value of 1.1 would give 0.75 * -0.1 and fail.
            ASSERT_EQ((target - 0.25f) * (target - value) >= 0.0f, true) << "never passes " << target;
            previousGap = gap;
            if (value == target) stepsToArrive = step;
        }
        EXPECT_GT(stepsToArrive, 2) << "damped, not instant, toward " << target;
        // 50 steps of 0.02 s make one second.
        EXPECT_LT(stepsToArrive, 50) << "arrives within a second toward " << target;
    }
}

TEST(SmoothDamp, DegenerateTimesDoNotBreakTheValue) {
    float velocity = 0.0f;
    EXPECT_EQ(SmoothDamp(0.2f, 1.0f, velocity, 0.1f, 0.0f), 0.2f) << "no time passed";
    EXPECT_EQ(SmoothDamp(0.2f, 1.0f, velocity, 0.1f, -1.0f), 0.2f);
    // A smoothing time of zero, or one that is not a number, jumps to the target, while a time
    // step of zero or less leaves the value alone. In all four calls velocity stays 0, so no bad
    // number is carried into later steps.
    EXPECT_EQ(SmoothDamp(0.2f, 1.0f, velocity, 0.0f, 0.02f), 1.0f) << "no damping: straight there";
    EXPECT_EQ(SmoothDamp(0.2f, 1.0f, velocity, std::nanf(""), 0.02f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(Animator, DampedFloatReachesItsTargetThroughTheAnimator) {
    CharacterFixture f;
    f.animator.SetFloat("Forward", 0.8f, 0.1f, 0.02f);
    const float first = f.animator.GetFloat("Forward");
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 0.8f);
    // No frame is advanced in this test: the time step is an argument of SetFloat, so 60 calls of
    // 0.02 s stand for 1.2 s of damping.
    for (int step = 0; step < 60; ++step) f.animator.SetFloat("Forward", 0.8f, 0.1f, 0.02f);
    EXPECT_EQ(f.animator.GetFloat("Forward"), 0.8f);
    f.animator.SetFloat("Forward", 0.0f);
    EXPECT_EQ(f.animator.GetFloat("Forward"), 0.0f) << "an undamped set is immediate";
}

TEST(Animator, StandsGroundedAtRest) {
    CharacterFixture f;
    EXPECT_TRUE(f.animator.IsInState("Grounded"));
    f.Frames(100, 0.02f);
    EXPECT_EQ(f.animator.CurrentStateName(), "Grounded");
    EXPECT_TRUE(f.animator.GetBool("OnGround"));
}

TEST(Animator, CharacterMachineFollowsOnGroundWithAShortLanding) {
    CharacterFixture f;
    const CharacterAnimationSettings settings;
    std::vector<std::string> states;
    // Sets the flag before advancing, so the state recorded is the one reached with that flag in
    // the same frame.
    auto frame = [&](bool inOnGround) {
        f.animator.SetBool("OnGround", inOnGround);
        f.scene.AdvanceFrame(0.02f);
        states.push_back(f.animator.CurrentStateName());
    };
    frame(false); // a jump
    frame(false);
    frame(true); // touch down
    frame(true);
    EXPECT_EQ(states, (std::vector<std::string>{"Airborne", "Airborne", "Landing", "Landing"}));

    // The landing lasts landingSeconds; until then a jump asking for "Grounded" is refused.
    const int landingFrames = static_cast<int>(std::ceil(settings.landingSeconds / 0.02f));
    // Starts at 2 because two landing frames have already run. The loop therefore ends on the last
    // frame of the landing, and one more frame reaches Grounded.
    for (int i = 2; i < landingFrames; ++i) frame(true);
    EXPECT_EQ(states.back(), "Landing");
    frame(true);
    EXPECT_EQ(states.back(), "Grounded");

    // Leaving the ground again during a landing goes straight back to the air.
    frame(false);
    // One frame on the ground is enough to enter the landing, and the next frame off it has to
    // leave without waiting for landingSeconds.
    frame(true);
    frame(false);
    EXPECT_EQ(states.back(), "Airborne");
}

TEST(Animator, NormalisedTimeGrowsWithPlaybackSpeed) {
    CharacterFixture f;
    const float cycle = CharacterAnimationSettings{}.runCycleSeconds;
    struct Case {
        float speed;
        float expected;
    };
    // 35 frames of 0.02 s = 0.7 s, one cycle at speed 1; at speed 2 the looping state counts past 1.
    for (const Case c :
         {Case{1.0f, 0.7f / cycle}, Case{2.0f, 1.4f / cycle}, Case{0.5f, 0.35f / cycle}, Case{0.0f, 0.0f}}) {
        // Play restarts the state at time 0, so the cases do not add up from one to the next.
        f.animator.Play("Grounded");
        f.animator.SetSpeed(c.speed);
        f.Frames(35, 0.02f);
        EXPECT_NEAR(f.animator.NormalizedTime(), c.expected, 1e-4f) << "speed " << c.speed;
    }
}

TEST(Animator, PlaySwitchesStateAndRefusesUnknownNames) {
    LogCapture log;
    CharacterFixture f;
    f.animator.SetBool("OnGround", false);
    f.Frames(3, 0.02f);
    f.animator.Play("Grounded");
    EXPECT_TRUE(f.animator.IsInState("Grounded"));
    EXPECT_EQ(f.animator.NormalizedTime(), 0.0f);
    f.animator.Play("Swimming");
    // The repeated call checks that an unknown state name is logged once and not on each use.
    f.animator.Play("Swimming");
    EXPECT_TRUE(f.animator.IsInState("Grounded"));
    EXPECT_EQ(log.Count("no state \"Swimming\""), 1);
}

TEST(Animator, BadParameterUseIsLoggedOnceAndIgnored) {
    LogCapture log;
    CharacterFixture f;
    // Five rounds of the same four mistakes must leave one message for each kind, so a faulty call
    // made every frame cannot flood the log. The values read afterwards are still the defaults.
    for (int i = 0; i < 5; ++i) {
        f.animator.SetFloat("Forwards", 1.0f);
        f.animator.SetBool("Forward", true);
        f.animator.SetFloat("Turn", std::nanf(""));
        f.animator.SetSpeed(-1.0f);
    }
    EXPECT_EQ(log.Count("no parameter \"Forwards\""), 1);
    EXPECT_EQ(log.Count("\"Forward\" is a float, not a bool"), 1);
    EXPECT_EQ(log.Count("\"Turn\" set to a value that is not a number"), 1);
    EXPECT_EQ(log.Count("playback speed -1 refused"), 1);
    EXPECT_EQ(f.animator.GetFloat("Forward"), 0.0f);
    EXPECT_EQ(f.animator.GetFloat("Turn"), 0.0f);
    EXPECT_EQ(f.animator.Speed(), 1.0f);
}

TEST(Animator, RootMotionMovesBySpeedTimesForwardAlongTheFacingAndCallsOncePerFrame) {
    CharacterFixture f;
    auto& taker = f.character.AddComponent<RootMotionTaker>();
    f.character.GetTransform().SetRotation(Euler(0.0f, 90.0f, 0.0f)); // facing +x
    f.animator.SetFloat("Forward", 0.5f);
    f.scene.AdvanceFrame(0.1f);
    const float runSpeed = CharacterAnimationSettings{}.runSpeed;
    // The move is run speed times "Forward" times frame time: half speed for 0.1 s gives 0.05 *
    // runSpeed, turned onto +x by the rotation.
    EXPECT_TRUE(Near(taker.lastDelta, Vec3(runSpeed * 0.5f * 0.1f, 0.0f, 0.0f)));
    EXPECT_EQ(taker.calls, 1) << "one call in a frame of five physics steps";
    EXPECT_TRUE(Near(f.character.GetTransform().Position(), Vec3(0.0f)))
        << "the taker decides; the animator moves nothing";

    f.animator.SetSpeed(2.0f);
    f.scene.AdvanceFrame(0.1f);
    // Playback at speed 2 makes the 0.1 s frame count as 0.2 s, which doubles the move.
    EXPECT_TRUE(Near(taker.lastDelta, Vec3(runSpeed * 0.5f * 0.2f, 0.0f, 0.0f))) << "playback speed scales it";
    EXPECT_EQ(taker.calls, 2);
}

TEST(Animator, RootMotionWithoutATakerMovesTheObject) {
    CharacterFixture f;
    auto& taker = f.character.AddComponent<RootMotionTaker>();
    taker.SetEnabled(false); // a disabled taker takes nothing
    f.animator.SetFloat("Forward", 1.0f);
    f.Frames(10, 0.05f);
    // Ten frames of 0.05 s make 0.5 s at full "Forward", along +z because the object is not
    // rotated.
    EXPECT_TRUE(
        Near(f.character.GetTransform().Position(), Vec3(0.0f, 0.0f, CharacterAnimationSettings{}.runSpeed * 0.5f)));
    EXPECT_EQ(taker.calls, 0);
}

TEST(Animator, RootMotionOffMovesNothingAndCallsNobody) {
    CharacterFixture f;
    auto& taker = f.character.AddComponent<RootMotionTaker>();
    f.animator.SetFloat("Forward", 1.0f);
    f.scene.AdvanceFrame(0.1f);
    f.animator.SetApplyRootMotion(false);
    f.scene.AdvanceFrame(0.1f);
    // The count is still 1 from the first frame, so switching root motion off also stops the call,
    // and the last delta is cleared to zero.
    EXPECT_EQ(taker.calls, 1);
    EXPECT_TRUE(Near(f.animator.DeltaPosition(), Vec3(0.0f)));
    EXPECT_TRUE(Near(f.character.GetTransform().Position(), Vec3(0.0f)));

    f.animator.SetApplyRootMotion(true);
    f.animator.SetBool("OnGround", false);
    f.scene.AdvanceFrame(0.1f); // the move of this frame is the locomotion's, then the air takes over
    f.scene.AdvanceFrame(0.1f);
    // One call came before root motion was switched off and two after it came back. The hook still
    // runs in the air, where it receives a zero move.
    EXPECT_EQ(taker.calls, 3);
    EXPECT_TRUE(Near(taker.lastDelta, Vec3(0.0f))) << "the airborne state carries no root motion";
}

TEST(Animator, DisabledAnimatorDoesNothing) {
    CharacterFixture f;
    auto& taker = f.character.AddComponent<RootMotionTaker>();
    f.animator.SetFloat("Forward", 1.0f);
    f.scene.AdvanceFrame(0.1f);
    // Taken after one enabled frame, so an unchanged value later means that time stood still and
    // was not merely still at its start.
    const float time = f.animator.NormalizedTime();
    f.animator.SetEnabled(false);
    f.animator.SetBool("OnGround", false);
    f.Frames(10, 0.1f);
    EXPECT_EQ(f.animator.NormalizedTime(), time);
    EXPECT_TRUE(f.animator.IsInState("Grounded")) << "no transition while disabled";
    EXPECT_EQ(taker.calls, 1);
    EXPECT_TRUE(Near(f.animator.DeltaPosition(), Vec3(0.0f)));
    EXPECT_FALSE(f.animator.GetBool("OnGround")) << "parameters are still taken";

    f.animator.SetEnabled(true);
    f.scene.AdvanceFrame(0.1f);
    // The flag set while the animator was disabled was kept, so the first enabled frame acts on
    // it.
    EXPECT_TRUE(f.animator.IsInState("Airborne"));
}

TEST(Animator, RootMotionWaitsForTheTakersFirstRun) {
    // A taker added during a frame, after the first runs of that frame, has not looked up its
    // references yet: it must not be called before its first run.
    struct LateTaker : ComponentOf<LateTaker> {
        bool ready = false;
        int callsBeforeReady = 0;
        void OnFirstRun() override { ready = true; }
        void OnRootMotion() override {
            if (!ready) ++callsBeforeReady;
        }
    };
    struct AddsTakerInFrame : ComponentOf<AddsTakerInFrame> {
        LateTaker* added = nullptr;
        void OnFrame() override {
            // The null check adds the taker once. Adding it from OnFrame puts it into the middle
            // of a frame, after that frame's first runs.
            if (added == nullptr) added = &Owner().AddComponent<LateTaker>();
        }
    };
    CharacterFixture f;
    auto& adder = f.character.AddComponent<AddsTakerInFrame>();
    // The first frame adds the taker and the later ones give it its first run. The counter would
    // catch any root motion call made before that.
    f.Frames(3, 0.02f);
    ASSERT_NE(adder.added, nullptr);
    EXPECT_TRUE(adder.added->ready);
    EXPECT_EQ(adder.added->callsBeforeReady, 0);
}

TEST(Animator, MenuPoseSwingsItsObjectAndPutsItBackWhenDisabled) {
    AnimationFixture f;
    SceneObject& character = f.scene.CreateObject("character");
    SceneObject& model = f.scene.CreateObject("model", &character);
    model.GetTransform().SetLocalPosition(Vec3(0.0f, 0.5f, 0.0f));
    auto& pose = model.AddComponent<Animator>(BuildMenuPoseController());
    EXPECT_TRUE(pose.IsInState("MenuIdle"));
    // Starts at the resting height, so passing 0.52 proves that the pose lifts the model, while
    // the check in the loop proves that it does not drop below its place.
    float highest = 0.5f;
    for (int i = 0; i < 120; ++i) {
        f.scene.AdvanceFrame(0.02f);
        highest = std::max(highest, model.GetTransform().LocalPosition().y);
        ASSERT_GE(model.GetTransform().LocalPosition().y, 0.5f - 1e-6f) << "never sinks below its place";
    }
    EXPECT_GT(highest, 0.52f);
    pose.SetEnabled(false);
    f.scene.AdvanceFrame(0.02f);
    EXPECT_TRUE(Near(model.GetTransform().LocalPosition(), Vec3(0.0f, 0.5f, 0.0f)));
    // The dot product of two unit quaternions is 1 when they are equal, so this checks that the
    // rotation was put back along with the position.
    EXPECT_NEAR(glm::dot(model.GetTransform().LocalRotation(), IdentityRotation()), 1.0f, 1e-6f);
}

TEST(AnimatorController, FaultyDescriptionsAreLoggedAndLeftOut) {
    LogCapture log;
    StateMachineDesc desc;
    desc.parameters = {FloatParameter("Speed"), FloatParameter("Speed"), BoolParameter("")};
    AnimatorStateDesc idle;
    idle.name = "Idle";
    idle.cycleSeconds = -2.0f;
    AnimatorStateDesc run;
    run.name = "Run";
    run.rootMotionSpeed = 3.0f; // scaled by "Forward", which this machine lacks
    desc.states = {idle, run, idle};
    desc.transitions = {
        {"Idle", "Fly", {}, -1.0f},
        {"Walk", "Run", {}, -1.0f},
        {"Idle", "Run", {{"Speed", AnimatorConditionMode::IsTrue, 0.0f}}, -1.0f},
        {"Idle", "Run", {{"Speed", AnimatorConditionMode::Greater, 0.1f}}, -1.0f},
    };
    // No such state exists, so the compiled machine falls back to index 0.
    desc.defaultState = "Sleep";
    auto controller = AnimatorController::Compile(desc, "Faulty");
    EXPECT_EQ(controller->Parameters().size(), 1u);
    ASSERT_EQ(controller->States().size(), 2u);
    // The negative cycle length is replaced by 1 s, which keeps the state usable, and the run
    // state loses its root motion but also stays.
    EXPECT_EQ(controller->States()[0].cycleSeconds, 1.0f);
    EXPECT_EQ(controller->States()[1].rootMotionSpeed, 0.0f);
    EXPECT_EQ(controller->Transitions().size(), 1u) << "only the Greater condition on a float fits";
    EXPECT_EQ(controller->DefaultState(), 0);
    // Nine faults, one message each: the repeated and the unnamed parameter, the negative cycle,
    // the missing "Forward", the repeated state, the unknown target "Fly", the unknown source
    // "Walk", IsTrue on a float, and the unknown default state.
    EXPECT_EQ(log.Count("animator \"Faulty\""), 9);

    AnimationFixture f;
    auto& animator = f.scene.CreateObject("thing").AddComponent<Animator>(controller);
    // 0.5 is above the 0.1 threshold of the one transition that was kept, so a single frame moves
    // from Idle to Run.
    animator.SetFloat("Speed", 0.5f);
    f.scene.AdvanceFrame(0.02f);
    EXPECT_TRUE(animator.IsInState("Run")) << "what is left still works";
}

TEST(AnimatorController, AnimatorWithoutStatesIsHarmless) {
    LogCapture log;
    AnimationFixture f;
    auto& empty = f.scene.CreateObject("a").AddComponent<Animator>(AnimatorController::Compile({}, "Empty"));
    // This animator has no controller at all, while the other has one without states. Both must
    // get through frames, and this one must also take parameter and Play calls.
    auto& none = f.scene.CreateObject("b").AddComponent<Animator>();
    f.Frames(3, 0.02f);
    none.SetFloat("Forward", 1.0f);
    none.Play("Grounded");
    EXPECT_EQ(empty.CurrentStateName(), "");
    EXPECT_EQ(none.CurrentStateName(), "");
    // The current name reads as empty, yet asking for the empty name must not count as a match.
    EXPECT_FALSE(none.IsInState(""));
    EXPECT_TRUE(log.Contains("\"Empty\" has no states"));
}
