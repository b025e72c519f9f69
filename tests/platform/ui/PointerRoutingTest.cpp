/*
 * Checks which element receives a finger and when a press counts as a click. A pointer event goes
 * to the topmost shown element at its position, and a button clicks when the same finger goes down
 * and comes up on it. Tests send events directly, queue them for the next frame or press a button
 * by name, then compare click counts. Several of them build on one scene in which a settings
 * screen lies over a menu, with a button of each at the same spot.
 */
#include "UiTestScene.h"

#include "core/Log.h"
#include "ui/Button.h"
#include "ui/Text.h"

#include <gtest/gtest.h>

using namespace lj;

namespace {

// Two screens on one canvas, the second drawn above the first, each with a button in the middle.
struct TwoScreens : UiTestScene {
    // Members are initialised in the order they are declared: the canvas, then its screens, then
    // their buttons. Each initialiser uses an earlier member, so this order must be kept.
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& menu = Panel(canvas, "Menu", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    SceneObject& settings = Panel(canvas, "Settings", {0.5f, 0.5f}, {0, 0}, {1200, 800});
    Button& play = MakeButton(menu, "Play");
    Button& close = MakeButton(settings, "Close");
    int playClicks = 0;
    int closeClicks = 0;

    TwoScreens() {
        // The listeners hold a pointer to this object, so it must stay where it was built; a
        // copy's buttons would count clicks in the original.
        play.onClick.AddListener([this] { ++playClicks; });
        close.onClick.AddListener([this] { ++closeClicks; });
    }

    Button& MakeButton(SceneObject& ioScreen, const char* inName) {
        SceneObject& object = Panel(ioScreen, inName, {0.5f, 0.5f}, {0, 0}, {300, 120});
        // The label is as large as the button, so a tap in the middle is over both and still has
        // to reach the button.
        SceneObject& label = Element(object, "Label", {0.5f, 0.5f}, {0, 0}, {300, 120});
        label.AddComponent<Text>(inName);
        return object.AddComponent<Button>();
    }
};

// The centre of the 1920x1080 screen, where the buttons from MakeButton lie.
const Vec2 kMiddle{960, 540};

} // namespace

TEST(PointerRouting, TheTopmostShownElementTakesThePointer) {
    TwoScreens world;
    world.Tap(kMiddle);
    EXPECT_EQ(world.closeClicks, 1);
    EXPECT_EQ(world.playClicks, 0) << "the settings screen lies above the menu";

    // Beside the settings panel the menu's own background is topmost: it takes the tap and does nothing.
    world.Tap({50, 50});
    // The settings panel is 1200x800 around the centre, so it covers x from 360 to 1560 and misses
    // {50, 50}, where the full-screen menu panel lies.
    EXPECT_EQ(world.playClicks, 0);

    // A hidden screen takes nothing: the button beneath is reached.
    world.settings.SetActive(false);
    world.Tap(kMiddle);
    EXPECT_EQ(world.playClicks, 1);
    EXPECT_EQ(world.closeClicks, 1);
}

TEST(PointerRouting, AHigherCanvasIsAboveWhateverTheCreationOrder) {
    TwoScreens world;
    SceneObject& overlay = world.MakeCanvas("Overlay", 10);
    Button& front = world.MakeButton(overlay, "Front");
    // Made last but with the lowest order: if creation order decided, its button would be on top
    // and take the tap.
    SceneObject& under = world.MakeCanvas("Under", -1);
    Button& back = world.MakeButton(under, "Back");
    world.Tap(kMiddle);
    EXPECT_EQ(front.ClickCount(), 1);
    EXPECT_EQ(back.ClickCount(), 0);
    EXPECT_EQ(world.closeClicks, 0);
    EXPECT_EQ(world.ui.TopmostAt(kMiddle)->Name(), "Front");
}

TEST(PointerRouting, APressIsADownAndAnUpOnTheSameButton) {
    TwoScreens world;
    world.settings.SetActive(false);
    // Covers x from 100 to 300 and y from 100 to 200, so {150, 120} further down is on this
    // button, while {5, 5} is on the menu's bare background.
    SceneObject& other = world.Panel(world.menu, "Other", {0.0f, 0.0f}, {100, 100}, {200, 100});
    Button& otherButton = other.AddComponent<Button>();

    // Slides off before lifting: no click.
    world.Down(1, kMiddle);
    EXPECT_TRUE(world.play.IsHeldDown());
    world.Move(1, {5, 5});
    world.Up(1, {5, 5});
    EXPECT_FALSE(world.play.IsHeldDown());
    // Down on one button, up on another: neither clicks.
    world.Down(1, kMiddle);
    world.Up(1, {150, 120});
    EXPECT_EQ(world.playClicks, 0);
    EXPECT_EQ(otherButton.ClickCount(), 0);
    // Slides off and back on before lifting: a click.
    world.Down(2, kMiddle);
    world.Move(2, {5, 5});
    // {1060, 550} is away from the middle but still on the button, which spans 810 to 1110 across
    // and 480 to 600 down.
    world.Move(2, kMiddle + Vec2(100, 10));
    world.Up(2, kMiddle + Vec2(100, 10));
    EXPECT_EQ(world.playClicks, 1);
}

TEST(PointerRouting, ANotPressableButtonIgnoresATapButStillCoversWhatIsBeneath) {
    TwoScreens world;
    world.close.SetInteractable(false);
    world.Tap(kMiddle);
    EXPECT_EQ(world.closeClicks, 0);
    // The disabled button does not let the tap through to Play, which lies right under it.
    EXPECT_EQ(world.playClicks, 0);
    world.close.SetInteractable(true);
    world.Tap(kMiddle);
    EXPECT_EQ(world.closeClicks, 1);
}

TEST(PointerRouting, TapButtonPressesLikeAFingerAndRefusesWhatAFingerCouldNot) {
    TwoScreens world;
    LogCapture log;
    EXPECT_TRUE(world.ui.TapButton(world.canvas, "Close"));
    EXPECT_EQ(world.closeClicks, 1);

    // Covered by the settings screen.
    EXPECT_FALSE(world.ui.TapButton(world.canvas, "Play"));
    // The message names the element that a finger would have hit, here the other screen's button.
    EXPECT_TRUE(log.Contains("covered by \"Close\""));
    EXPECT_EQ(world.playClicks, 0);
    EXPECT_EQ(world.closeClicks, 1) << "refusing does not press the cover either";

    // Not pressable.
    world.close.SetInteractable(false);
    EXPECT_FALSE(world.ui.TapButton(world.canvas, "Close"));
    EXPECT_EQ(world.closeClicks, 0 + 1);

    // Hidden, then not there at all.
    world.settings.SetActive(false);
    EXPECT_FALSE(world.ui.TapButton(world.canvas, "Close"));
    EXPECT_FALSE(world.ui.TapButton(world.canvas, "Nothing"));
    // A hidden button and a name that does not exist are refused with the same message.
    EXPECT_EQ(log.Count("no shown button"), 2);
    EXPECT_TRUE(world.ui.TapButton(world.canvas, "Play"));
    // Neither a press by name nor a refusal leaves a finger down.
    EXPECT_EQ(world.ui.FingersDown(), 0);
}

TEST(PointerRouting, QueuedEventsAreRoutedWhenTheFrameReadsInput) {
    TwoScreens world;
    world.ui.QueuePointer({PointerPhase::Down, 7, kMiddle});
    // Down and up wait in the queue together, and one frame handles both in order, which is enough
    // for a click.
    world.ui.QueuePointer({PointerPhase::Up, 7, kMiddle});
    EXPECT_EQ(world.closeClicks, 0);
    world.scene.AdvanceFrame(0.016f);
    EXPECT_EQ(world.closeClicks, 1);
}

TEST(PointerRouting, AButtonHiddenOrRemovedUnderAFingerIsNotPressedAndNothingDangles) {
    TwoScreens world;
    world.Down(1, kMiddle);
    world.settings.SetActive(false);
    // Hiding the screen releases the finger at once, without waiting for a frame.
    EXPECT_EQ(world.ui.FingersDown(), 0);
    EXPECT_FALSE(world.close.IsHeldDown());
    world.settings.SetActive(true);
    // The button is back under the finger, but its press was forgotten when it was hidden, so
    // lifting does not click.
    world.Up(1, kMiddle);
    EXPECT_EQ(world.closeClicks, 0);

    world.Down(2, kMiddle);
    world.scene.Remove(world.settings);
    // Carries out the removal now instead of at the end of a frame. The references to the settings
    // screen and its button must not be used after this.
    world.scene.FlushRemovals();
    world.Move(2, kMiddle);
    world.Up(2, kMiddle);
    // The finger now lifts over Play, which the removal uncovered, but it did not go down there.
    EXPECT_EQ(world.playClicks, 0);
    EXPECT_TRUE(world.ui.TapButton(world.canvas, "Play"));
}

TEST(PointerRouting, ALabelDoesNotCoverTheButtonBesideIt) {
    UiTestScene world;
    SceneObject& canvas = world.MakeCanvas("Canvas");
    SceneObject& buttonObject = world.Panel(canvas, "Button", {0.5f, 0.5f}, {0, 0}, {200, 100});
    Button& button = buttonObject.AddComponent<Button>();
    // A wide caption drawn later, over the button.
    world.Element(canvas, "Caption", {0.5f, 0.5f}, {0, 0}, {800, 300}).AddComponent<Text>("Choose wisely");
    // The caption is 800x300 around the same centre and covers the whole 200x100 button. Text
    // takes no pointer, unlike a panel, so the tap goes through.
    world.Tap(kMiddle);
    EXPECT_EQ(button.ClickCount(), 1);
}
