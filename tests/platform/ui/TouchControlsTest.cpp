/*
 * Checks how fingers on a stick and a button turn into named axes and buttons. Pointer events go
 * through the interface system to the control under the finger, and the control reports to a
 * recording sink registered as a scene service. The tests then read the sink's latest values and
 * its journal, which lists button reports in order but no axis reports. No test runs a frame, so
 * every report has to come straight from the pointer event or from the change to the scene.
 */
#include "UiTestScene.h"

#include "ui/Joystick.h"
#include "ui/TouchButton.h"

#include <gtest/gtest.h>

using namespace lj;

namespace {

// The control panel: a stick at the bottom left (300x300, centre (200, 880)) and a thrust button
// at the bottom right (centre (1720, 880)).
struct Controls : UiTestScene {
    // The members below are built in this order, and each uses the ones before it: canvas, panel,
    // the two objects, then their components.
    RecordingSink sink;
    SceneObject& canvas = MakeCanvas("ControlsCanvas", 1);
    SceneObject& panel = Element(canvas, "ControlCanvas", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    SceneObject& stickObject = Panel(panel, "Stick", {0.0f, 1.0f}, {50, -50}, {300, 300});
    SceneObject& thrustObject = Panel(panel, "Thrust", {1.0f, 1.0f}, {-50, -50}, {300, 300});
    Joystick& stick = stickObject.AddComponent<Joystick>();
    TouchButton& thrust = thrustObject.AddComponent<TouchButton>("Fire1");

    Controls() {
        scene.SetService<ControlSink>(&sink);
        stickObject.GetComponent<RectTransform>()->SetPivot({0.0f, 1.0f});
        thrustObject.GetComponent<RectTransform>()->SetPivot({1.0f, 1.0f});
    }
};

const Vec2 kStick{200, 880};
const Vec2 kThrust{1720, 880};

} // namespace

TEST(TouchControls, TwoFingersAtOnceHoldAButtonAndSteerTheStick) {
    Controls world;
    world.Down(10, kThrust);
    world.Down(11, kStick);
    world.Move(11, kStick + Vec2(75, 0));
    EXPECT_TRUE(world.sink.buttons["Fire1"]);
    // The stick is 300 wide, so a full push is 150 from its centre and 75 reads as 0.5.
    EXPECT_NEAR(world.sink.axes["Horizontal"], 0.5f, 1e-5f);
    EXPECT_EQ(world.sink.axes["Vertical"], 0.0f);
    EXPECT_EQ(world.ui.FingersDown(), 2);

    // Lifting the thrust finger leaves the stick as it is.
    world.Up(10, kThrust);
    EXPECT_FALSE(world.sink.buttons["Fire1"]);
    world.Move(11, kStick + Vec2(0, -150));
    EXPECT_EQ(world.sink.axes["Horizontal"], 0.0f);
    EXPECT_NEAR(world.sink.axes["Vertical"], 1.0f, 1e-5f) << "up the screen is a positive vertical axis";
    world.Up(11, kStick);
    EXPECT_EQ(world.sink.axes["Vertical"], 0.0f);
    // Reading a name in the sink's map gives false even if it was never reported, so the journal
    // is what proves one press and one release.
    EXPECT_EQ(world.sink.journal, (std::vector<std::string>{"Fire1 down", "Fire1 up"}));
}

TEST(TouchControls, TheStickReadsAtMostAFullPushAndExactlyZeroWhenLetGo) {
    Controls world;
    world.Down(1, kStick);
    world.Move(1, kStick + Vec2(600, 600)); // far outside, down-right
    const float diagonal = std::sqrt(0.5f);
    // An offset of (600, 600) is cut to length 1 with its direction kept, 0.707 on each axis; down
    // the screen is negative.
    EXPECT_NEAR(world.sink.axes["Horizontal"], diagonal, 1e-5f);
    EXPECT_NEAR(world.sink.axes["Vertical"], -diagonal, 1e-5f);
    // A second finger on the stick does not steer it.
    world.Down(2, kStick + Vec2(-150, 0));
    EXPECT_NEAR(world.sink.axes["Horizontal"], diagonal, 1e-5f);
    world.Up(2, kStick);
    EXPECT_TRUE(world.stick.IsHeld());
    // The finger lifts far from the stick and still lets it go, because the stick follows the
    // finger that pressed it.
    world.Up(1, {0, 0});
    EXPECT_EQ(world.sink.axes["Horizontal"], 0.0f);
    EXPECT_EQ(world.sink.axes["Vertical"], 0.0f);

    // A horizontal-only stick writes no vertical axis.
    world.sink.axes.clear();
    world.stick.SetAxes("Horizontal2", "");
    world.stick.SetDeadZone(0.2f);
    world.Down(3, kStick + Vec2(15, 0));
    EXPECT_EQ(world.sink.axes.count("Vertical"), 0u);
    // 15 of 150 is a push of 0.1, under the dead zone of 0.2.
    EXPECT_EQ(world.sink.axes["Horizontal2"], 0.0f) << "inside the dead zone";
    world.Move(3, kStick + Vec2(-150, 0));
    EXPECT_NEAR(world.sink.axes["Horizontal2"], -1.0f, 1e-5f);
}

TEST(TouchControls, HidingTheControlsReleasesWhatFingersHold) {
    Controls world;
    world.Down(1, kThrust);
    world.Down(2, kStick + Vec2(150, 0));
    world.panel.SetActive(false);
    // The release comes from hiding the panel itself, before either finger lifts.
    EXPECT_FALSE(world.sink.buttons["Fire1"]);
    EXPECT_EQ(world.sink.axes["Horizontal"], 0.0f);
    EXPECT_FALSE(world.thrust.IsHeld());
    EXPECT_EQ(world.ui.FingersDown(), 0);
    // The fingers lifted later reach nothing.
    world.panel.SetActive(true);
    world.Up(1, kThrust);
    world.Up(2, kStick);
    EXPECT_EQ(world.sink.journal, (std::vector<std::string>{"Fire1 down", "Fire1 up"}));

    // Removed while held: released, and nothing is left pointing at it.
    world.Down(3, kThrust);
    world.scene.Remove(world.thrustObject);
    world.scene.FlushRemovals();
    world.Up(3, kThrust);
    // The button object has been removed by now, so only the sink is read.
    EXPECT_FALSE(world.sink.buttons["Fire1"]);
}

TEST(TouchControls, TwoFingersOnOneButtonHoldItUntilTheLastIsLifted) {
    Controls world;
    world.Down(1, kThrust);
    world.Down(2, kThrust + Vec2(20, 20));
    world.Up(1, kThrust);
    EXPECT_TRUE(world.sink.buttons["Fire1"]);
    world.Up(2, kThrust);
    EXPECT_FALSE(world.sink.buttons["Fire1"]);
    // One press and one release: neither the second finger's touch nor the first one's lift is
    // reported.
    EXPECT_EQ(world.sink.journal.size(), 2u);
}
