/*
 * Checks the sliders, dropdowns, images and bound calls of the interface without running a frame.
 * Values are set directly or through routed touches, and the tests read back the kept value, the
 * events raised and the log. Out-of-range input is expected to be pulled into range, and an event
 * to follow only a real change of the value. The bound-call test adds a small handler component
 * that writes its own name to a shared journal, which shows whose method was called.
 */
#include "UiTestScene.h"

#include "core/Log.h"
#include "ui/Button.h"
#include "ui/Dropdown.h"
#include "ui/Slider.h"
#include "ui/Text.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace lj;

namespace {

// A screen component of the kind the game binds buttons to.
struct Handler : ComponentOf<Handler> {
    // Not owned, and used by the methods below without a check: it must be set before an event can
    // arrive. A copied handler writes to the same journal, so the name tells the two apart.
    std::vector<std::string>* journal = nullptr;
    std::string name;
    void OnPlay() { journal->push_back(name + " play"); }
    void OnTab(int inTab) { journal->push_back(name + " tab " + std::to_string(inTab)); }
    void OnLanguage(int inIndex) { journal->push_back(name + " language " + std::to_string(inIndex)); }
    void OnVolume(float inValue) { journal->push_back(name + " volume " + std::to_string(static_cast<int>(inValue))); }
};

} // namespace

// With whole numbers off, a third is kept as it is; infinities go to the nearer end like any other
// value out of range.
TEST(Slider, TheValueIsAlwaysClampedToTheRange) {
    UiTestScene world;
    Slider& slider = world.scene.CreateObject("Slider").AddComponent<Slider>();
    slider.SetRange(0.0f, 3.0f);
    struct Case {
        float given;
        float kept;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {{1.0f / 3.0f, 1.0f / 3.0f}, {-5.0f, 0.0f}, {99.0f, 3.0f}, {inf, 3.0f}, {-inf, 0.0f}};
    for (const Case& c : cases) {
        slider.SetValue(c.given);
        EXPECT_FLOAT_EQ(slider.Value(), c.kept) << c.given;
    }
    // Captures from here to the end of the test, so it serves both the not-a-number check and the
    // reversed range below.
    LogCapture log;
    // Not-a-number compares false with both ends of a range, so comparing alone would let it
    // through; the slider has to notice it and log it.
    slider.SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider.Value(), 0.0f);
    EXPECT_TRUE(log.Contains("not a number"));

    slider.SetValue(2.0f);
    slider.SetRange(0.0f, 1.0f); // a narrower range pulls the value in
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
    // Reversed ends are swapped to 2 and 5, and the value of 1 left by the previous range rises to
    // the new minimum.
    slider.SetRange(5.0f, 2.0f);
    EXPECT_FLOAT_EQ(slider.MinValue(), 2.0f);
    EXPECT_FLOAT_EQ(slider.Value(), 2.0f);
    EXPECT_TRUE(log.Contains("reversed"));
}

// The comparison is made on the rounded value: 2.4 gives 2, 1.6 gives 2 again and stays silent,
// and 7.5 gives 8.
TEST(Slider, WholeNumbersRoundAndTheEventComesOnlyOnAChange) {
    UiTestScene world;
    Slider& slider = world.scene.CreateObject("Slider").AddComponent<Slider>();
    slider.SetRange(0.0f, 10.0f);
    slider.SetWholeNumbers(true);
    std::vector<float> seen;
    slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    slider.SetValue(2.4f);
    slider.SetValue(1.6f); // rounds to 2 again: no change
    slider.SetValue(7.5f);
    // Changes the value but adds nothing to the seen list.
    slider.SetValueWithoutNotify(4.0f);
    EXPECT_EQ(seen, (std::vector<float>{2.0f, 8.0f}));
    EXPECT_FLOAT_EQ(slider.Value(), 4.0f);
}

TEST(Slider, AFingerDragsTheValueAndTheFillFollows) {
    UiTestScene world;
    SceneObject& canvas = world.MakeCanvas("Canvas");
    SceneObject& track = world.Panel(canvas, "Track", {0.5f, 0.5f}, {0, 0}, {1000, 40});
    SceneObject& fill = world.scene.CreateObject("Fill", &track);
    auto& fillRect = fill.AddComponent<RectTransform>().Stretch();
    Slider& slider = track.AddComponent<Slider>();
    slider.SetRange(0.0f, 100.0f);
    slider.SetFillRect(&fillRect);
    // The track is 1000 wide and centred on 960, so its left edge is at 460; 250 along it is a
    // quarter of the range, 25.
    world.Down(1, {460 + 250, 540});
    EXPECT_NEAR(slider.Value(), 25.0f, 1e-3f);
    // The slider keeps the finger that pressed it, so a move off the track still counts and stops
    // at the maximum.
    world.Move(1, {2000, 10}); // past the end, far off the track
    EXPECT_FLOAT_EQ(slider.Value(), 100.0f);
    world.Move(1, {460 + 600, 540});
    world.Up(1, {460 + 600, 540});
    EXPECT_NEAR(slider.Value(), 60.0f, 1e-3f);
    // The fill is a child of the track and takes the value's share of its width: 60 % of 1000.
    EXPECT_NEAR(fillRect.ScreenRect().width, 600.0f, 1e-2f);

    slider.SetInteractable(false);
    // This tap would set 10 if the slider still took fingers.
    world.Tap({460 + 100, 540});
    EXPECT_NEAR(slider.Value(), 60.0f, 1e-3f);
}

TEST(Dropdown, SettingTheValueRaisesTheEventWhenItDiffersAndClampsIntoTheOptions) {
    UiTestScene world;
    SceneObject& object = world.scene.CreateObject("Language");
    Text& caption = world.scene.CreateObject("Caption", &object).AddComponent<Text>();
    Dropdown& dropdown = object.AddComponent<Dropdown>();
    dropdown.SetOptions({"English", "Español", "Deutsch"});
    dropdown.SetCaptionText(&caption);
    std::vector<int> seen;
    dropdown.onValueChanged.AddListener([&](int v) { seen.push_back(v); });
    // Setting the caption text shows the current option at once, without waiting for a change.
    EXPECT_EQ(caption.GetText(), "English");

    dropdown.SetValue(0); // already 0
    dropdown.SetValue(2);
    EXPECT_EQ(caption.GetText(), "Deutsch");
    LogCapture log;
    // 7 becomes the last option, 2, which is already chosen, so there is no event; -1 becomes 0,
    // which is a change. Both are logged, hence two messages but only one new event.
    dropdown.SetValue(7);
    dropdown.SetValue(-1);
    EXPECT_EQ(seen, (std::vector<int>{2, 0}));
    EXPECT_EQ(log.Count("does not exist"), 2);
    // The caption still follows; only the event is left out.
    dropdown.SetValueWithoutNotify(1);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(caption.GetText(), "Español");
    // Fewer options pull the value in, and that is a change.
    dropdown.SetOptions({"English"});
    // Option 1 no longer exists, so the value falls to 0 and the listener hears of it, although
    // SetValue was not called.
    EXPECT_EQ(seen, (std::vector<int>{2, 0, 0}));
}

TEST(Dropdown, ATapOpensTheListAboveEverythingAndARowChoosesTheOption) {
    UiTestScene world;
    SceneObject& canvas = world.MakeCanvas("Canvas");
    SceneObject& screen = world.Panel(canvas, "Settings", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    SceneObject& object = world.Panel(screen, "LanguageDropDown", {0.5f, 0.0f}, {0, 100}, {400, 80});
    Dropdown& dropdown = object.AddComponent<Dropdown>();
    dropdown.SetOptions({"English", "Spanish", "German"});
    // Another canvas drawn above the settings, beside the dropdown.
    SceneObject& overlay = world.MakeCanvas("Overlay", 50);
    Button& below = world.Panel(overlay, "Overlay Button", {0.5f, 0.0f}, {0, 260}, {400, 80}).AddComponent<Button>();
    std::vector<int> seen;
    dropdown.onValueChanged.AddListener([&](int v) { seen.push_back(v); });

    // The dropdown spans 100 to 180 down the screen, so (960, 140) is its middle.
    world.Tap({960, 140});
    ASSERT_TRUE(dropdown.IsOpen());
    ASSERT_NE(dropdown.ListObject(), nullptr);
    // The third row (180 below the dropdown's bottom) lies over the overlay's button: the list wins.
    EXPECT_TRUE(world.ui.TapButton(*dropdown.ListObject(), "Item 2"));
    EXPECT_FALSE(dropdown.IsOpen());
    EXPECT_EQ(below.ClickCount(), 0);
    EXPECT_EQ(seen, std::vector<int>{2});

    // A tap beside the open list closes it and chooses nothing; the tap goes no further.
    world.Tap({960, 140});
    ASSERT_TRUE(dropdown.IsOpen());
    world.Tap({100, 1000});
    EXPECT_FALSE(dropdown.IsOpen());
    EXPECT_EQ(seen, std::vector<int>{2});

    // Hiding the screen closes the list; showing it again does not bring the list back.
    dropdown.Show();
    screen.SetActive(false);
    screen.SetActive(true);
    EXPECT_FALSE(dropdown.IsOpen());
    // The list object is kept after closing, only inactive, so it can still be asked here.
    EXPECT_FALSE(dropdown.ListObject()->IsActiveInScene());
}

// The calls are bound to the template's handler before the copy is made. Instantiating has to
// point them at the copy's own handler; otherwise the journal would read "template" instead of
// "copy".
TEST(BoundCalls, CopiesOfATemplateCallTheirOwnComponents) {
    UiTestScene world;
    std::vector<std::string> journal;
    SceneObject& canvas = world.MakeCanvas("Canvas");
    SceneObject& screen = world.scene.CreateTemplate("Screen");
    screen.AddComponent<RectTransform>().Stretch();
    Handler& handler = screen.AddComponent<Handler>();
    handler.journal = &journal;
    handler.name = "template";
    SceneObject& playObject = world.Panel(screen, "Play", {0.5f, 0.5f}, {0, 0}, {200, 100});
    playObject.AddComponent<Button>().BindClick(handler, &Handler::OnPlay);
    SceneObject& tabObject = world.Panel(screen, "Tab", {0.0f, 0.0f}, {0, 0}, {200, 100});
    // The 3 is stored with the binding and passed on each click.
    tabObject.AddComponent<Button>().BindClick(handler, &Handler::OnTab, 3);
    Dropdown& dropdown = world.Element(screen, "Drop", {1.0f, 1.0f}, {0, 0}, {200, 80}).AddComponent<Dropdown>();
    dropdown.SetOptions({"a", "b"});
    dropdown.BindValueChanged(handler, &Handler::OnLanguage);
    Slider& slider = world.Element(screen, "Volume", {1.0f, 0.0f}, {0, 0}, {400, 40}).AddComponent<Slider>();
    slider.SetRange(0, 10);
    slider.BindValueChanged(handler, &Handler::OnVolume);

    SceneObject& copy = world.scene.Instantiate(screen, &canvas);
    copy.GetComponent<Handler>()->name = "copy";
    EXPECT_TRUE(world.ui.TapButton(copy, "Play"));
    EXPECT_TRUE(world.ui.TapButton(copy, "Tab"));
    // These two elements have no picture to take a finger, so their values are set directly; 1 and
    // 7 differ from the starting values, which is what raises the events.
    copy.FindChild("Drop")->GetComponent<Dropdown>()->SetValue(1);
    copy.FindChild("Volume")->GetComponent<Slider>()->SetValue(7);
    EXPECT_EQ(journal, (std::vector<std::string>{"copy play", "copy tab 3", "copy language 1", "copy volume 7"}));
}

TEST(Image, TheFillAmountStaysBetweenZeroAndOne) {
    UiTestScene world;
    Image& image = world.scene.CreateObject("Filler").AddComponent<Image>("ring");
    image.SetFillMethod(Image::FillMethod::Radial);
    // Dividing by zero gives positive infinity in floating point, which must end at 1.
    image.SetFillAmount(1.0f / 0.0f);
    EXPECT_EQ(image.FillAmount(), 1.0f);
    image.SetFillAmount(-0.5f);
    EXPECT_EQ(image.FillAmount(), 0.0f);
    // A value strictly between the ends, so that a refused not-a-number shows as unchanged and not
    // as clamped to 0 or 1.
    image.SetFillAmount(0.25f);
    LogCapture log;
    image.SetFillAmount(std::nanf(""));
    EXPECT_EQ(image.FillAmount(), 0.25f);
    EXPECT_TRUE(log.Contains("fill amount"));
}
