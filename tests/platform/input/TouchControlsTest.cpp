/*
 * Checks how buttons, keys and axes fed by several sources are merged and shown to readers one
 * frame at a time. Feeding changes only pending state; Latch turns it into the down, held and up
 * values that readers see, so nearly every test feeds, latches and then reads. Other tests cover
 * refused names and values, use without allocation, an exclusive source, and taps that run on
 * either side of a latch. One test lets a scene do the latching, to show that the physics steps of
 * a frame share the same input.
 */
#include "tests/common/AllocationCounter.h"

#include "core/Component.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "input/ScriptedInput.h"
#include "input/TouchControls.h"

#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

using namespace lj;

namespace {

// One frame's view of a button. The defaulted comparison lets a test check a whole history of
// frames at once.
struct Frame {
    bool down, held, up;
    bool operator==(const Frame&) const = default;
};

Frame Read(const TouchControls& inControls, const char* inButton) {
    return {inControls.GetButtonDown(inButton), inControls.GetButton(inButton), inControls.GetButtonUp(inButton)};
}

} // namespace

TEST(TouchControls, TapBetweenFramesIsSeenDownInExactlyOneFrame) {
    TouchControls controls;
    ScriptedInput script(controls);
    // The press and its release both come before the first latch. The tap must still read as down
    // and held in one frame and as up in the next, or short taps would be lost.
    script.Tap("Jump");
    std::vector<Frame> frames;
    for (int i = 0; i < 3; ++i) {
        controls.Latch();
        frames.push_back(Read(controls, "Jump"));
    }
    EXPECT_EQ(frames, (std::vector<Frame>{{true, true, false}, {false, false, true}, {false, false, false}}));
}

TEST(TouchControls, HeldButtonGoesDownOnceAndUpOnce) {
    TouchControls controls;
    ScriptedInput script(controls);
    script.Press("Fire1");
    std::vector<Frame> frames;
    for (int i = 0; i < 3; ++i) {
        controls.Latch();
        frames.push_back(Read(controls, "Fire1"));
    }
    script.Release("Fire1");
    controls.Latch();
    frames.push_back(Read(controls, "Fire1"));
    // Down shows in the first frame only, held lasts for three, and up comes with held already
    // false.
    EXPECT_EQ(frames, (std::vector<Frame>{
                          {true, true, false}, {false, true, false}, {false, true, false}, {false, false, true}}));
}

TEST(TouchControls, ReleaseAndPressAgainBetweenFramesIsANewPress) {
    TouchControls controls;
    ScriptedInput script(controls);
    script.Press("Jump");
    controls.Latch();
    // The button is pressed at both latches, so comparing the two states would miss the second
    // press. The release in between has to be remembered for down to show again.
    script.Release("Jump");
    script.Press("Jump");
    controls.Latch();
    EXPECT_EQ(Read(controls, "Jump"), (Frame{true, true, false}));
}

TEST(TouchControls, FedStateIsSeenOnlyFromTheNextFrame) {
    TouchControls controls;
    ScriptedInput script(controls);
    // This latch sees nothing fed, so the values set next must stay invisible until the second
    // one.
    controls.Latch();
    script.Press("Jump");
    script.SetAxis("Horizontal", 0.5f);
    EXPECT_FALSE(controls.GetButton("Jump"));
    EXPECT_EQ(controls.GetAxis("Horizontal"), 0.0f);
    controls.Latch();
    EXPECT_TRUE(controls.GetButton("Jump"));
    EXPECT_EQ(controls.GetAxis("Horizontal"), 0.5f);
}

TEST(TouchControls, AxesReadExactlyZeroAtRest) {
    TouchControls controls;
    ScriptedInput script(controls);
    controls.Latch();
    EXPECT_EQ(controls.GetAxis("Horizontal2"), 0.0f) << "never fed";
    EXPECT_EQ(controls.GetAxis("NoSuchAxis"), 0.0f);

    script.SetAxis("Horizontal", 0.7f);
    controls.Latch();
    script.SetAxis("Horizontal", 0.0f);
    controls.Latch();
    EXPECT_EQ(controls.GetAxis("Horizontal"), 0.0f) << "released";

    // A stick resting slightly off centre is inside the gamepad's dead zone.
    controls.SetAxis(InputSource::Gamepad, "Vertical", 0.04f);
    controls.Latch();
    EXPECT_EQ(controls.GetAxis("Vertical"), 0.0f);
    // Past the dead zone the remaining range is stretched to the full one: (1 - 0.15) / 0.85 = 1,
    // so a full push is not shortened.
    controls.SetAxis(InputSource::Gamepad, "Vertical", -1.0f);
    controls.Latch();
    EXPECT_EQ(controls.GetAxis("Vertical"), -1.0f) << "full deflection still reaches the end";
}

TEST(TouchControls, BadAxisValuesAreClampedOrZeroed) {
    LogCapture log;
    TouchControls controls;
    ScriptedInput script(controls);
    script.SetAxis("Horizontal", 3.0f);
    controls.Latch();
    EXPECT_EQ(controls.GetAxis("Horizontal"), 1.0f);
    // Values that are not finite read as zero, unlike 3.0 above, which is clamped to 1. The latch
    // also has to replace that earlier 1.
    script.SetAxis("Horizontal", std::numeric_limits<float>::quiet_NaN());
    script.SetAxis("Horizontal", std::numeric_limits<float>::infinity());
    controls.Latch();
    EXPECT_EQ(controls.GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(log.Count("axis \"Horizontal\""), 1) << "one warning, not one per value";
}

TEST(TouchControls, ButtonIsHeldWhileAnySourceHoldsIt) {
    TouchControls controls;
    controls.SetButton(InputSource::Screen, "Fire1", true);
    // Uses up the screen's press, so the next latch shows only what the key adds.
    controls.Latch();
    controls.SetKey(InputSource::Keyboard, Key::Shift, true); // bound to "Fire1"
    controls.Latch();
    EXPECT_EQ(Read(controls, "Fire1"), (Frame{false, true, false})) << "a second source adds no new press";
    controls.SetButton(InputSource::Screen, "Fire1", false);
    controls.Latch();
    EXPECT_EQ(Read(controls, "Fire1"), (Frame{false, true, false})) << "the key still holds it";
    // The button goes up only now, when its last holder lets go.
    controls.SetKey(InputSource::Keyboard, Key::Shift, false);
    controls.Latch();
    EXPECT_EQ(Read(controls, "Fire1"), (Frame{false, false, true}));
}

TEST(TouchControls, TapWhileAnotherSourceHoldsTheButtonIsNoNewPress) {
    TouchControls controls;
    ScriptedInput script(controls);
    controls.SetButton(InputSource::Screen, "Jump", true);
    controls.Latch();
    // Jump is down before the tap and stays held after it, so neither the tap's press nor its
    // release may show.
    script.Tap("Jump");
    controls.Latch();
    EXPECT_EQ(Read(controls, "Jump"), (Frame{false, true, false}));
}

TEST(TouchControls, AxisTakesTheInputWithTheLargestMagnitude) {
    // One row of input for a single axis, with the value that should win. The key counts only when
    // holdKey is true.
    struct Case {
        float screen, gamepad;
        Key key;
        bool holdKey;
        float expected;
    };
    // In the second row the gamepad's 0.8 becomes 0.65 / 0.85, about 0.765. That still beats the
    // screen's 0.3, and the result keeps the gamepad's negative sign.
    const Case cases[] = {
        {0.3f, 0.0f, Key::A, false, 0.3f},
        {0.3f, -0.8f, Key::A, false, -(0.8f - 0.15f) / 0.85f}, // the gamepad, rescaled past its dead zone
        {-0.5f, 0.0f, Key::D, true, 1.0f},                     // the key pushes the whole way
        {0.9f, 0.0f, Key::Left, true, -1.0f},
    };
    for (const Case& c : cases) {
        // Fresh controls for each row, so nothing held in one row carries over to the next.
        TouchControls controls;
        controls.SetAxis(InputSource::Screen, "Horizontal", c.screen);
        controls.SetAxis(InputSource::Gamepad, "Horizontal", c.gamepad);
        // With holdKey false this releases a key that was never held, which must leave the axis
        // alone.
        controls.SetKey(InputSource::Keyboard, c.key, c.holdKey);
        controls.Latch();
        EXPECT_NEAR(controls.GetAxis("Horizontal"), c.expected, 1e-6f) << c.screen << " " << c.gamepad;
    }
}

TEST(TouchControls, KeysOnOppositeEndsOfAnAxisCancel) {
    TouchControls controls;
    // A and D push Horizontal to opposite ends and cancel out. W and Up share one end of Vertical,
    // where the result stays capped at 1.
    controls.SetKey(InputSource::Keyboard, Key::A, true);
    controls.SetKey(InputSource::Keyboard, Key::D, true);
    controls.SetKey(InputSource::Keyboard, Key::W, true);
    controls.SetKey(InputSource::Keyboard, Key::Up, true);
    controls.Latch();
    EXPECT_EQ(controls.GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(controls.GetAxis("Vertical"), 1.0f) << "two keys on one end still read 1";
}

TEST(TouchControls, KeysReportHeldAndPressed) {
    TouchControls controls;
    ScriptedInput script(controls);
    // A key tap follows the same rule as a button tap: pressed and held in one frame, released in
    // the next.
    script.TapKey(Key::Escape);
    controls.Latch();
    EXPECT_TRUE(controls.WasKeyPressed(Key::Escape));
    EXPECT_TRUE(controls.IsKeyHeld(Key::Escape));
    controls.Latch();
    EXPECT_FALSE(controls.WasKeyPressed(Key::Escape));
    EXPECT_TRUE(controls.WasKeyReleased(Key::Escape));

    // A key that stays down is pressed in its first frame only and merely held after that; the
    // bound button follows it.
    script.HoldKey(Key::Space);
    controls.Latch();
    EXPECT_TRUE(controls.GetButtonDown("Jump")) << "Space is bound to Jump";
    controls.Latch();
    EXPECT_TRUE(controls.IsKeyHeld(Key::Space));
    EXPECT_FALSE(controls.WasKeyPressed(Key::Space));
}

TEST(TouchControls, ReleaseAllLetsGoOfOneSourceOnly) {
    TouchControls controls;
    controls.SetKey(InputSource::Keyboard, Key::W, true);
    controls.SetButton(InputSource::Keyboard, "Fire1", true);
    controls.SetButton(InputSource::Screen, "Jump", true);
    controls.SetAxis(InputSource::Screen, "Horizontal", -0.25f);
    controls.Latch();
    // W and the keyboard's Fire1 let go, and Fire1 reads as an ordinary release. The screen's
    // button and axis value must survive.
    controls.ReleaseAll(InputSource::Keyboard);
    controls.Latch();
    EXPECT_EQ(controls.GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(Read(controls, "Fire1"), (Frame{false, false, true}));
    EXPECT_TRUE(controls.GetButton("Jump"));
    EXPECT_EQ(controls.GetAxis("Horizontal"), -0.25f);
}

TEST(TouchControls, CustomBindingsReplaceTheDesktopLayout) {
    TouchControls controls;
    // Drops the default bindings, Space to Jump among them, so holding Space below presses no
    // button.
    controls.ClearKeyBindings();
    controls.BindKeyToButton(Key::Return, "Submit");
    controls.SetKey(InputSource::Keyboard, Key::Space, true);
    controls.SetKey(InputSource::Keyboard, Key::Return, true);
    controls.Latch();
    EXPECT_FALSE(controls.GetButton("Jump"));
    EXPECT_TRUE(controls.GetButtonDown("Submit"));
}

TEST(TouchControls, RefusedNamesAndValuesAreLoggedAndReadAsRest) {
    LogCapture log;
    TouchControls controls;
    // Feeds four names more than the table can hold, so at least four are refused, and together
    // they may leave only one warning.
    for (int i = 0; i < TouchControls::kMaxButtons + 4; ++i)
        controls.SetButton(InputSource::Screen, "B" + std::to_string(i), true);
    controls.SetButton(InputSource::Screen, std::string(40, 'x'), true);
    // Key 200 and source 9 are unknown to the controls. Each is logged by its number and has no
    // other effect.
    controls.SetKey(InputSource::Screen, static_cast<Key>(200), true);
    controls.SetButton(static_cast<InputSource>(9), "Jump", true);
    controls.Latch();
    EXPECT_EQ(log.Count("button name"), 1) << "the full table warns once";
    EXPECT_TRUE(log.Contains("unknown key 200"));
    EXPECT_TRUE(log.Contains("unknown input source 9"));
    EXPECT_FALSE(controls.GetButton("B40"));
    // Jump was fed only through the unknown source, so it must read as at rest.
    EXPECT_FALSE(controls.GetButton("Jump"));
    EXPECT_FALSE(controls.IsKeyHeld(static_cast<Key>(200)));
    EXPECT_TRUE(controls.GetButton("B3")) << "names interned before the table filled still work";
}

TEST(TouchControls, ReadingAndFeedingKnownNamesDoesNotAllocate) {
    TouchControls controls;
    ScriptedInput script(controls);
    script.Tap("Jump"); // interned before counting
    script.SetAxis("Horizontal", 0.1f);
    // Starts counting only after both fed names have been used once, because the first use of a
    // name may allocate.
    AllocationCounter counter;
    for (int frame = 0; frame < 10; ++frame) {
        script.Tap("Jump");
        // Runs from 0 to 0.9, so every value is in range and the loop stays on the ordinary path.
        script.SetAxis("Horizontal", 0.1f * frame);
        script.HoldKey(Key::W);
        controls.Latch();
        (void)controls.GetButtonDown("Jump");
        (void)controls.GetButton("Fire1");
        (void)controls.GetAxis("Vertical");
        (void)controls.GetAxis("Horizontal2");
    }
    EXPECT_EQ(counter.Count(), 0u);
}

namespace {

// Reads the kit the way the game's input component does: in the frame and in every physics step.
struct JumpReader : ComponentOf<JumpReader> {
    int stepsSeeingDown = 0;
    int framesSeeingDown = 0;
    void OnPhysicsStep() override {
        // The service is used without a null check, so the controls must be registered before the
        // scene advances.
        if (GetScene().Service<TouchControls>()->GetButtonDown("Jump")) ++stepsSeeingDown;
    }
    void OnFrame() override {
        if (GetScene().Service<TouchControls>()->GetButtonDown("Jump")) ++framesSeeingDown;
    }
};

} // namespace

TEST(TouchControls, SceneLatchesOncePerFrameForEveryStepOfIt) {
    Scene scene;
    TouchControls controls;
    // The controls are registered in two roles: as a service, so the reader can find them, and as
    // a system, so the scene latches them without a call from the test.
    scene.SetService<TouchControls>(&controls);
    scene.AddSystem(controls);
    auto& reader = scene.CreateObject("player").AddComponent<JumpReader>();
    ScriptedInput script(controls);
    scene.AdvanceFrame(0.02f);
    script.Tap("Jump");
    // The tap reads as down for this whole frame, so all five steps see it. The five steps of the
    // following frame must add nothing.
    scene.AdvanceFrame(0.1f); // five physics steps in one frame
    scene.AdvanceFrame(0.1f);
    EXPECT_EQ(reader.framesSeeingDown, 1);
    EXPECT_EQ(reader.stepsSeeingDown, 5);
}

TEST(TouchControls, AnExclusiveSourceShutsOutEveryOtherAndTheKeyBindings) {
    TouchControls controls;
    ScriptedInput fingers(controls, InputSource::Screen);
    ScriptedInput replay(controls, InputSource::Replay);
    fingers.Press("Fire1");
    fingers.SetAxis("Vertical", 1.0f);
    controls.SetKey(InputSource::Keyboard, Key::Space, true); // bound to "Jump"
    // From the next latch on only the replay counts. Its -0.25 wins although the screen still
    // holds the larger 1.0.
    controls.SetExclusiveSource(InputSource::Replay);
    replay.SetAxis("Vertical", -0.25f);
    controls.Latch();
    EXPECT_FALSE(controls.GetButton("Fire1"));
    EXPECT_FALSE(controls.GetButton("Jump"));
    EXPECT_FALSE(controls.IsKeyHeld(Key::Space));
    EXPECT_EQ(controls.GetAxis("Vertical"), -0.25f);

    // The replay's own keys count, but feed no binding: its buttons arrive by name.
    replay.HoldKey(Key::Space);
    controls.Latch();
    EXPECT_TRUE(controls.IsKeyHeld(Key::Space));
    EXPECT_FALSE(controls.GetButton("Jump"));

    // Back to everyone: what the other sources still hold is there again.
    controls.ClearExclusiveSource();
    controls.Latch();
    EXPECT_TRUE(controls.GetButton("Fire1"));
    // The keyboard has held Space all along, so Jump returns together with the key bindings.
    EXPECT_TRUE(controls.GetButton("Jump"));
    // The largest magnitude decides again, so the screen's 1.0 beats the replay's -0.25.
    EXPECT_EQ(controls.GetAxis("Vertical"), 1.0f);
}

TEST(TouchControls, TapsSeeTheLatchFromBothSides) {
    // Feeds a button before the latch, then reads it and overrides an axis after the latch, so
    // both sides leave a visible result.
    struct Recorder final : InputTap {
        void BeforeLatch(TouchControls& ioControls) override {
            ioControls.SetButton(InputSource::Replay, "Jump", true);
        }
        void AfterLatch(TouchControls& ioControls) override {
            heldAfter = ioControls.GetButton("Jump");
            // Changes the value that readers see without going through any source, so it lasts
            // only until the next latch works the axis out again.
            ioControls.SetLatchedAxis(0, 0.5f);
        }
        bool heldAfter = false;
    } tap;
    TouchControls controls;
    controls.AddTap(tap);
    controls.Latch();
    // Fed just before the latch, read in the same frame; a value set after it is what the frame reads.
    EXPECT_TRUE(tap.heldAfter);
    // AxisName turns the index used by the tap into the name that GetAxis reads.
    EXPECT_EQ(controls.GetAxis(controls.AxisName(0)), 0.5f);
    controls.RemoveTap(tap);
    // Removing the tap does not undo what it fed: Jump would stay held by the replay source
    // without this release. The axis needs no such step, since no source ever fed it.
    controls.SetButton(InputSource::Replay, "Jump", false);
    controls.Latch();
    EXPECT_FALSE(controls.GetButton("Jump"));
    EXPECT_EQ(controls.GetAxis(controls.AxisName(0)), 0.0f);
}
