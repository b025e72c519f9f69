// What lays every screen out on a real phone: the safe area, portrait placements, the touch-size
// floor of a dense screen, labels that shrink to fit, and the focus that keys move.
#include "UiTestScene.h"

#include "ui/Button.h"
#include "ui/Text.h"
#include "ui/TextMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace lj;

namespace {

// Every character half the size wide, lines 1.2 sizes apart, breaking at spaces.
class BlockMeasure final : public TextMeasure {
public:
    // Packs words greedily and returns the widest line with the total height. "AAAA BBBB" at size
    // 40 has an advance of 20, so two words of 80 join to 80 + 20 + 80 = 180; with a wrap of 100
    // they break into two lines and the result is {80, 96}. Empty text still goes through the loop
    // once and gives one line of zero width.
    Vec2 Measure(std::string_view inText, float inSize, float inWrap) override {
        const float advance = inSize * 0.5f;
        float widest = 0.0f, line = 0.0f;
        int lines = 1;
        size_t start = 0;
        while (start <= inText.size()) {
            size_t end = inText.find(' ', start);
            if (end == std::string_view::npos) end = inText.size();
            const float word = static_cast<float>(end - start) * advance;
            const float joined = line > 0.0f ? line + advance + word : word;
            // A break needs a word already on the line, so a single word wider than the wrap stays
            // whole and the result can be wider than inWrap.
            if (line > 0.0f && joined > inWrap) {
                widest = std::max(widest, line);
                ++lines;
                line = word;
            } else {
                line = joined;
            }
            // Stepping past the space also ends the loop: after the last word, start is one more
            // than the text's size.
            start = end + 1;
        }
        widest = std::max(widest, line);
        return {widest, static_cast<float>(lines) * inSize * 1.2f};
    }
};

void ExpectRect(const Rect& inActual, const Rect& inExpected, const char* inWhat) {
    EXPECT_NEAR(inActual.x, inExpected.x, 0.01f) << inWhat;
    EXPECT_NEAR(inActual.y, inExpected.y, 0.01f) << inWhat;
    EXPECT_NEAR(inActual.width, inExpected.width, 0.01f) << inWhat;
    EXPECT_NEAR(inActual.height, inExpected.height, 0.01f) << inWhat;
}

} // namespace

// The element is placed once and read again as the insets and the screen size change, with no
// frame run in between, so its rectangle has to come from the current state.
TEST(ScreenFit, ElementsFollowTheOrientationAndKeepInsideTheSafeArea) {
    UiTestScene world({1000.0f, 500.0f});
    SceneObject& canvas = world.MakeCanvas("Canvas");
    canvas.GetComponent<Canvas>()->SetReferenceResolution({1000, 500});
    canvas.GetComponent<Canvas>()->SetMatchShortSide(true);
    SceneObject& safe = world.scene.CreateObject("Safe", &canvas);
    safe.AddComponent<RectTransform>().Stretch().SetFitsSafeArea(true);
    SceneObject& corner = world.Element(safe, "Corner", {1.0f, 0.0f}, {-10, 10}, {100, 50});
    corner.GetComponent<RectTransform>()->PlacePortrait({0.0f, 1.0f}, {10, -10}, {50, 100});

    // The scale is 1 (500 pixels for 500 reference units), so the numbers are plain pixels: 1000 -
    // 10 - 100 = 890, the element's right edge staying 10 inside its anchor.
    ExpectRect(corner.GetComponent<RectTransform>()->ScreenRect(), {890, 10, 100, 50}, "landscape, no notch");
    world.ui.SetSafeInsets({60, 0, 40, 20});
    // Only the right inset of 40 moves this corner: 1000 - 40 - 10 - 100 = 850.
    ExpectRect(corner.GetComponent<RectTransform>()->ScreenRect(), {850, 10, 100, 50}, "clear of the right inset");
    // Turned: the short side still holds 500 units; the portrait placement takes over.
    world.ui.SetScreenSize({500, 1000});
    world.ui.SetSafeInsets({0, 80, 0, 30});
    // Counted up from the bottom edge: 1000 - 30 - 10 - 100 = 860.
    ExpectRect(corner.GetComponent<RectTransform>()->ScreenRect(), {10, 860, 50, 100}, "portrait, above the bar");
    // Insets beyond a quarter of the screen (a stale report) leave the middle usable.
    world.ui.SetSafeInsets({0, 5000, 0, 0});
    // A quarter of the height of 1000 is the most one inset may take.
    EXPECT_NEAR(world.ui.Frame().safe.y, 250.0f, 0.01f);
}

// Three demands meet in the scale: the short side against the reference, a smallest control that
// must cover a finger, and a least number of units across. The second can raise the first, and the
// third limits how far.
TEST(ScreenFit, ADenseSmallScreenScalesTheCanvasSoControlsStayFingerSized) {
    UiTestScene world({720.0f, 1280.0f});
    SceneObject& canvas = world.MakeCanvas("Canvas");
    Canvas& layout = *canvas.GetComponent<Canvas>();
    layout.SetMatchShortSide(true);
    layout.SetSmallestTouchUnits(150.0f);
    EXPECT_NEAR(layout.ScaleFactor({720, 1280}), 720.0f / 1080.0f, 1e-4f) << "density unknown: the reference floor";
    world.ui.SetDisplayDpi(400.0f);
    const float nineMillimetres = 9.0f / 25.4f * 400.0f;
    EXPECT_NEAR(world.ui.MinTouchPixels(), nineMillimetres, 1e-3f);
    // Nine millimetres at 400 dpi are about 141.7 pixels, so the scale rises from 0.667 to 141.7 /
    // 150 = 0.945.
    EXPECT_NEAR(layout.ScaleFactor({720, 1280}) * 150.0f, nineMillimetres, 1e-3f);
    world.ui.SetDisplayDpi(96.0f);
    // At 96 dpi a finger needs about 34 pixels, a scale of 0.227; the short side already gives
    // 0.667, and the larger one holds.
    EXPECT_NEAR(layout.ScaleFactor({720, 1280}), 720.0f / 1080.0f, 1e-4f) << "a desktop window keeps its scale";
    // A tiny dense screen: the layout's narrowest width wins over the finger.
    layout.SetMinShortSideUnits(980.0f);
    world.ui.SetDisplayDpi(400.0f);
    // The finger alone would ask for 0.945 and leave only 508 units across. Keeping 980 units caps
    // the scale at 0.490, still above the plain 480 / 1080 = 0.444.
    EXPECT_NEAR(layout.ScaleFactor({480, 720}), 480.0f / 980.0f, 1e-4f);
}

TEST(ScreenFit, ALabelShrinksOnOneLineThenWrapsThenStopsAtTheFloor) {
    UiTestScene world;
    SceneObject& object = world.scene.CreateObject("Label");
    Text& text = object.AddComponent<Text>("AAAA BBBB");
    text.SetFontSize(40.0f);
    BlockMeasure measure;
    struct Case {
        const char* what;
        Rect box;
        float expected;
    };
    // "AAAA BBBB" is 9 characters: 4.5 sizes wide on one line, 2 sizes wide on two.
    const Case cases[] = {
        {"fits as authored", {0, 0, 400, 60}, 40.0f},
        {"a little smaller on one line", {0, 0, 162, 60}, 36.0f},
        {"wraps rather than shrinking past 70 %", {0, 0, 80, 200}, 40.0f},
        {"a one-line box shrinks further", {0, 0, 90, 30}, 20.0f},
        {"a narrow box of two lines wraps", {0, 0, 30, 60}, 15.2f},
        {"never under the floor", {0, 0, 10, 10}, 12.0f},
    };
    // Second case: 162 / 4.5 = 36, above 70 % of 40 (28), so one line is kept. Third: one line
    // would need 17.8, under 28, while two lines at 40 take 80 by 96 and fit. Fourth: two lines in
    // a height of 30 allow only 30 / 2.4 = 12.5, so one line at 90 / 4.5 = 20 wins.
    for (const Case& c : cases)
        EXPECT_NEAR(text.FittedPixelSize(measure, c.box, 1.0f, 12.0f), c.expected, 0.15f) << c.what;
    // The floor also lifts an authored size that fits the box but is too small to read.
    text.SetFontSize(8.0f);
    EXPECT_NEAR(text.FittedPixelSize(measure, {0, 0, 400, 60}, 1.0f, 12.0f), 12.0f, 1e-4f) << "raised to the floor";
}

// Play is at the centre, Left and Right lie 250 below it on either side, and Off lies 300 above.
// The steps build on each other: each move starts from the button the previous one reached.
TEST(ScreenFit, KeysMoveTheFocusOverReachableButtonsAndPressIt) {
    UiTestScene world;
    SceneObject& canvas = world.MakeCanvas("Canvas");
    SceneObject& prompt = world.MakeCanvas("Prompt", 1);
    prompt.SetActive(false);
    const auto button = [&](SceneObject& ioParent, const char* inName, Vec2 inAt, Vec2 inSize) -> Button& {
        SceneObject& object = world.Element(ioParent, inName, {0.5f, 0.5f}, inAt, inSize);
        object.AddComponent<Image>();
        return object.AddComponent<Button>();
    };
    Button& play = button(canvas, "Play", {0, 0}, {400, 150});
    Button& left = button(canvas, "Left", {-300, 250}, {300, 150});
    Button& right = button(canvas, "Right", {300, 250}, {300, 150});
    Button& off = button(canvas, "Off", {0, -300}, {300, 150});
    off.SetInteractable(false);
    // The picture fills the whole screen, so once the prompt is shown no button of the lower
    // canvas can be reached.
    SceneObject& shade = world.Element(prompt, "Shade", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    shade.AddComponent<Image>();
    Button& no = button(shade, "No", {0, 0}, {300, 150});

    EXPECT_EQ(world.ui.Focused(), nullptr) << "hidden until keys are used";
    ASSERT_TRUE(world.ui.MoveFocus({0, 1}));
    EXPECT_EQ(world.ui.Focused(), &play) << "the largest first";
    world.ui.MoveFocus({0, 1});
    EXPECT_EQ(world.ui.Focused(), &left) << "of two equally near, the first";
    world.ui.MoveFocus({1, 0});
    EXPECT_EQ(world.ui.Focused(), &right);
    world.ui.MoveFocus({0, -1});
    // Off is not interactable, so from Right the only candidate further up is Play.
    EXPECT_EQ(world.ui.Focused(), &play) << "up skips a button that cannot be pressed";
    world.ui.MoveFocus({0, -1});
    EXPECT_EQ(world.ui.Focused(), &play) << "nothing further up";
    EXPECT_TRUE(world.ui.PressFocused());
    EXPECT_EQ(play.ClickCount(), 1);

    prompt.SetActive(true);
    // The focus was on Play, now under the shade; this call moves it to a button that can still be
    // reached.
    world.ui.KeepFocusOnScreen();
    EXPECT_EQ(world.ui.Focused(), &no) << "the prompt covers the rest";
    world.ui.MoveFocus({0, 1});
    EXPECT_EQ(world.ui.Focused(), &no);
    // The point lies on the shade, away from the buttons, so the touch clears the focus without a
    // click.
    world.ui.RoutePointer({PointerPhase::Down, 5, {10, 10}, false});
    world.ui.RoutePointer({PointerPhase::Up, 5, {10, 10}, false});
    EXPECT_EQ(world.ui.Focused(), nullptr) << "a finger hides the focus";
    EXPECT_EQ(left.ClickCount() + right.ClickCount() + no.ClickCount(), 0);
}
