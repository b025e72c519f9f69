// The orbit axis, the minimap camera, the turning sky and spinning objects, each in a scene of its
// own with the touch-controls kit.
#include "core/Scene.h"
#include "game/camera/CameraRotate.h"
#include "game/camera/Minimap.h"
#include "game/camera/RotateObject.h"
#include "game/camera/SkyBoxHandler.h"
#include "input/ScriptedInput.h"
#include "input/TouchControls.h"
#include "render/Sky.h"

#include <gtest/gtest.h>

namespace {

// A bare scene with the touch controls as both a service and a system. The fingers are built from
// the controls and so are declared after them. The scene keeps the address of the controls, so a
// fixture must stay where it was built.
struct Fixture {
    lj::Scene scene;
    lj::TouchControls controls;
    lj::ScriptedInput fingers{controls};

    Fixture() {
        scene.SetService<lj::TouchControls>(&controls);
        scene.AddSystem(controls);
    }
    void Frames(int inCount, float inDelta = 1.0f / 60.0f) {
        for (int i = 0; i < inCount; ++i) scene.AdvanceFrame(inDelta);
    }
};

// The heading of a rotation about the world's vertical, in degrees.
float Heading(const lj::Quat& inRotation) {
    // 0 degrees is along +z and 90 along +x. The result wraps at 180, so the tests keep their
    // expected headings well below that.
    const lj::Vec3 forward = lj::Forward(inRotation);
    return glm::degrees(std::atan2(forward.x, forward.z));
}

} // namespace

TEST(CameraRotate, TurnsTwoAndAHalfDegreesPerFrameAtFullPushAndSnapsBackOnlyAtExactlyZero) {
    Fixture f;
    lj::SceneObject& pivot = f.scene.CreateObject("Pivot");
    pivot.GetTransform().SetLocalRotation(lj::Euler(0.0f, 30.0f, 0.0f));
    pivot.AddComponent<CameraRotate>();
    f.Frames(1);

    f.fingers.SetAxis("Horizontal2", 0.4f);
    f.Frames(10);
    // Ten frames at 0.4 of full push turn 10 * 0.4 * 2.5 = 10 degrees, from 30 to 40.
    EXPECT_NEAR(Heading(pivot.GetTransform().Rotation()), 30.0f + 10 * 0.4f * 2.5f, 1e-3f);
    // The same hold at twice the frame rate turns twice as far: the step is per frame.
    f.Frames(20, 1.0f / 120.0f);
    // Twenty more frames, each half as long, add another 20 degrees and reach 60. A step scaled by
    // time would have added only 10.
    EXPECT_NEAR(Heading(pivot.GetTransform().Rotation()), 30.0f + 30 * 0.4f * 2.5f, 1e-3f);

    f.fingers.SetAxis("Horizontal2", 0.0f);
    // One frame is enough to return, and it returns to the 30 degrees the pivot began with, not to
    // 0.
    f.Frames(1);
    EXPECT_NEAR(Heading(pivot.GetTransform().Rotation()), 30.0f, 1e-4f);

    // The kit's own rest is exactly 0; any push off it, however small, keeps turning.
    lj::SceneObject& other = f.scene.CreateObject("Other");
    auto& rotate = other.AddComponent<CameraRotate>();
    // An axis of its own, so that this push reaches only the second object.
    rotate.horizontalAxis = "Tiny";
    f.Frames(1);
    f.fingers.SetAxis("Tiny", 0.001f);
    f.Frames(100);
    // The expected turn is only 0.25 degrees; a dead zone around rest would leave the heading at
    // 0.
    EXPECT_NEAR(Heading(other.GetTransform().Rotation()), 100 * 0.001f * 2.5f, 1e-3f);
}

TEST(Minimap, StaysAboveTheCharacterAtItsOwnHeightTurnedWithItsHeading) {
    Fixture f;
    lj::SceneObject& character = f.scene.CreateObject("Character");
    lj::SceneObject& camera = f.scene.CreateObject("MinimapCamera");
    camera.GetTransform().SetLocalPosition({0.0f, 70.0f, 0.0f});
    camera.AddComponent<Minimap>().Player = &character.GetTransform();

    // One spot lies high and one below zero; the camera must keep its own 70 in both and take only
    // x and z from the character. A single frame has to be enough, so it may not lag behind.
    for (const lj::Vec3& at : {lj::Vec3(12.0f, 30.0f, -4.0f), lj::Vec3(-3.0f, -11.0f, 50.0f)}) {
        character.GetTransform().SetPositionAndRotation(at, lj::Euler(0.0f, 125.0f, 0.0f));
        f.Frames(1);
        EXPECT_EQ(camera.GetTransform().Position(), lj::Vec3(at.x, 70.0f, at.z));
        EXPECT_NEAR(glm::dot(camera.GetTransform().Forward(), lj::Vec3(0.0f, -1.0f, 0.0f)), 1.0f, 1e-5f);
        // Looking down, the picture's top is the character's forward.
        EXPECT_NEAR(glm::dot(camera.GetTransform().Up(), character.GetTransform().Forward()), 1.0f, 1e-5f);
    }
}

TEST(SkyBoxHandler, TurnsSeventyTwoDegreesAMinuteWhateverTheFrameRateAndHowManyHandlersThereAre) {
    for (const float delta : {1.0f / 30.0f, 1.0f / 90.0f}) {
        Fixture f;
        lj::SceneObject& sky = f.scene.CreateObject("Sky");
        sky.AddComponent<lj::Sky>();
        sky.AddComponent<SkyBoxHandler>();
        // This second handler sits on an object without a sky. If each handler turned the sky, a
        // minute would give 144 degrees instead of 72.
        f.scene.CreateObject("Another").AddComponent<SkyBoxHandler>();
        // A minute is 1800 frames at one rate and 5400 at the other. The division is inexact in
        // floats, so it is rounded; cutting it off could lose a frame.
        f.Frames(static_cast<int>(std::lround(60.0f / delta)), delta);
        EXPECT_NEAR(sky.GetComponent<lj::Sky>()->Rotation(), 72.0f, 0.01f);
    }
}

TEST(RotateObject, SpinsAboutItsOwnTiltedAxisAtTheSameRateAtAnyFrameRate) {
    for (const float delta : {1.0f / 30.0f, 1.0f / 144.0f}) {
        Fixture f;
        lj::SceneObject& tilted = f.scene.CreateObject("Tilted");
        tilted.GetTransform().SetLocalRotation(lj::Euler(0.0f, 0.0f, 40.0f));
        // As a child of the tilted object, the spinner's up axis leans by 40 degrees, which sets
        // turning about its own axis apart from turning about the world's vertical.
        lj::SceneObject& spinner = f.scene.CreateObject("Spinner", &tilted);
        spinner.AddComponent<RotateObject>().RotationSpeed = -45.0f;
        const lj::Vec3 axis = spinner.GetTransform().Up();
        f.Frames(static_cast<int>(std::lround(2.0f / delta)), delta);
        EXPECT_NEAR(glm::dot(spinner.GetTransform().Up(), axis), 1.0f, 1e-5f) << "the axis stays the tilted one";
        // The local rotation leaves out the parent's tilt, so only the spin is measured: 45
        // degrees a second for 2 seconds is 90.
        const lj::Quat turned = spinner.GetTransform().LocalRotation();
        EXPECT_NEAR(glm::degrees(glm::angle(turned)), 90.0f, 0.05f);
        // The angle above has no sign, so the direction is checked here. Forward starts at +z, and
        // a turn of -90 degrees brings it to -x, a dot product of -1; a positive turn would give
        // +1.
        EXPECT_LT(glm::dot(lj::Forward(turned), lj::Vec3(1.0f, 0.0f, 0.0f)), -0.999f) << "negative spins the other way";
    }
}
