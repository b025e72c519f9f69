/*
 * Checks how canvas units become screen pixels, and in which order elements are visited for
 * drawing. A canvas takes its scale from the screen size against a reference resolution, and rects
 * below it are placed by anchors, pivot, offset and the scale of their parents. The tests build
 * small scenes, ask for the resulting rects and compare them with positions worked out by hand, in
 * pixels with y running downward from the top left corner.
 */
#include "UiTestScene.h"

#include "core/Log.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace lj;

namespace {

// A hundredth of a pixel is allowed for rounding. The name goes with every check because several
// rects are compared in one test.
void ExpectRect(const Rect& inActual, const Rect& inExpected, const char* inWhat) {
    EXPECT_NEAR(inActual.x, inExpected.x, 0.01f) << inWhat;
    EXPECT_NEAR(inActual.y, inExpected.y, 0.01f) << inWhat;
    EXPECT_NEAR(inActual.width, inExpected.width, 0.01f) << inWhat;
    EXPECT_NEAR(inActual.height, inExpected.height, 0.01f) << inWhat;
}

} // namespace

TEST(CanvasLayout, TheReferenceLayoutScalesToLandscapeAndPortraitScreens) {
    struct Case {
        Vec2 screen;
        float scale;
        Rect centred; // 200x100 in the middle
        Rect corner;  // 100x50, pivot top-right, 20 units in from the top-right corner
        Rect bar;     // stretched along the bottom edge, 40 units in from each side, 80 high
    };
    // The smaller landscape screen is 2/3 of the reference both ways: 1280 / 1920 and 720 / 1080.
    const float s = 2.0f / 3.0f;
    // On the first screen the corner's pivot is 20 in from the right, at x = 1900, so its 100 wide
    // rect starts at 1800. In portrait the width ratio 1080 / 1920 and the height ratio 1920 /
    // 1080 multiply to 1, which makes their geometric mean 1.
    const Case cases[] = {
        {{1920, 1080}, 1.0f, {860, 490, 200, 100}, {1800, 20, 100, 50}, {40, 1000, 1840, 80}},
        {{1280, 720},
         s,
         {640 - 100 * s, 360 - 50 * s, 200 * s, 100 * s},
         {1280 - 120 * s, 20 * s, 100 * s, 50 * s},
         {40 * s, 720 - 80 * s, 1280 - 80 * s, 80 * s}},
        // Taller than wide: matching halfway keeps one pixel a unit, the canvas is 1080x1920 units.
        {{1080, 1920}, 1.0f, {440, 910, 200, 100}, {960, 20, 100, 50}, {40, 1840, 1000, 80}},
    };
    for (const Case& c : cases) {
        UiTestScene world(c.screen);
        SceneObject& canvas = world.MakeCanvas("Canvas");
        EXPECT_NEAR(canvas.GetComponent<Canvas>()->ScaleFactor(c.screen), c.scale, 1e-5f);
        auto& centred =
            *world.Element(canvas, "Centred", {0.5f, 0.5f}, {0, 0}, {200, 100}).GetComponent<RectTransform>();
        auto& corner =
            *world.Element(canvas, "Corner", {1.0f, 0.0f}, {-20, 20}, {100, 50}).GetComponent<RectTransform>();
        auto& bar = world.scene.CreateObject("Bar", &canvas).AddComponent<RectTransform>();
        // With the anchors apart, the size is added to the span between them: -80 leaves 1920 - 80
        // = 1840 units, and the centred pivot splits the gap into 40 on each side. The vertical
        // anchors coincide, so 80 is the plain height, rising from the bottom edge.
        bar.SetAnchors({0, 1}, {1, 1}).SetPivot({0.5f, 1.0f}).SetSizeDelta({-80, 80});

        ExpectRect(centred.ScreenRect(), c.centred, "centred");
        ExpectRect(corner.ScreenRect(), c.corner, "corner");
        ExpectRect(bar.ScreenRect(), c.bar, "bar");
        ExpectRect(canvas.GetComponent<RectTransform>()->ScreenRect(), {0, 0, c.screen.x, c.screen.y}, "canvas");
    }
}

TEST(CanvasLayout, MatchingWidthOrHeightBlendsInLogSpace) {
    Scene scene;
    // No setting is made before the first checks, so they also pin down the defaults: a reference
    // of 1920x1080 and a match of one half.
    Canvas& canvas = scene.CreateObject("c").AddComponent<Canvas>();
    // Twice as wide and as tall as the reference: 2 whatever the match.
    EXPECT_NEAR(canvas.ScaleFactor({3840, 2160}), 2.0f, 1e-5f);
    // Twice as wide only: the halfway match gives the geometric mean, sqrt(2).
    EXPECT_NEAR(canvas.ScaleFactor({3840, 1080}), std::sqrt(2.0f), 1e-5f);
    // A match of 0 takes the width ratio alone, here 2; a match of 1 takes the height ratio alone,
    // here 1.
    canvas.SetMatchWidthOrHeight(0.0f);
    EXPECT_NEAR(canvas.ScaleFactor({3840, 1080}), 2.0f, 1e-5f);
    canvas.SetMatchWidthOrHeight(1.0f);
    EXPECT_NEAR(canvas.ScaleFactor({3840, 1080}), 1.0f, 1e-5f);
}

TEST(CanvasLayout, ScaleWorksAroundThePivotAndIsInheritedByChildren) {
    UiTestScene world;
    SceneObject& canvas = world.MakeCanvas("Canvas");
    SceneObject& panel = world.Element(canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {400, 400});
    // 400 units at half scale are 200 pixels around the centre {960, 540}, which puts the top left
    // corner at {860, 440}.
    panel.GetTransform().SetLocalScale(Vec3(0.5f));
    SceneObject& fill = world.scene.CreateObject("Fill", &panel);
    fill.AddComponent<RectTransform>().Stretch();
    SceneObject& badge = world.Element(panel, "Badge", {0.0f, 0.0f}, {0, 0}, {100, 100});
    // An object without a rect takes its parent's.
    SceneObject& group = world.scene.CreateObject("Group", &panel);

    ExpectRect(panel.GetComponent<RectTransform>()->ScreenRect(), {860, 440, 200, 200}, "panel");
    ExpectRect(fill.GetComponent<RectTransform>()->ScreenRect(), {860, 440, 200, 200}, "fill");
    // The badge keeps its own scale of 1 but gets the panel's half, so 100 units become 50 pixels.
    ExpectRect(badge.GetComponent<RectTransform>()->ScreenRect(), {860, 440, 50, 50}, "badge");
    ExpectRect(UiPlacement::Of(group, world.ui.ScreenSize()).ScreenRect(), {860, 440, 200, 200}, "group");
}

TEST(CanvasLayout, AWorldPositionIsTheScreenPointOfThePivot) {
    UiTestScene world({1280, 720});
    SceneObject& canvas = world.MakeCanvas("Canvas");
    SceneObject& content = world.scene.CreateObject("Content", &canvas);
    auto& rect = content.AddComponent<RectTransform>().Stretch();
    EXPECT_NEAR(rect.WorldPosition().x, 640.0f, 1e-3f);
    EXPECT_NEAR(rect.WorldPosition().y, 360.0f, 1e-3f);
    // Moving the pivot to a screen point moves the anchored position by that distance in canvas units.
    rect.SetWorldPosition({640, 1000, 0});
    // The pivot goes from y = 360 to 1000, which is 640 pixels. At a scale of 2/3 a pixel is 1.5
    // units, so the anchored position becomes 960.
    EXPECT_NEAR(rect.AnchoredPosition().y, 640.0f * 1.5f, 1e-2f);
    EXPECT_NEAR(rect.WorldPosition().y, 1000.0f, 1e-2f);
    // The rect is still 720 pixels high with its pivot in the middle, so its top lies 360 above
    // the pivot, at 640.
    EXPECT_NEAR(rect.ScreenRect().y, 640.0f, 1e-2f);
}

TEST(CanvasLayout, BadScreenAndCanvasSettingsAreRefusedWithALogLine) {
    UiTestScene world({1280, 720});
    SceneObject& canvasObject = world.MakeCanvas("Canvas");
    Canvas& canvas = *canvasObject.GetComponent<Canvas>();
    LogCapture log;
    // A zero width here, or the negative reference width below, would give a ratio that has no
    // logarithm to blend. Each call keeps the earlier value and logs one line.
    world.ui.SetScreenSize({0, 720});
    canvas.SetReferenceResolution({-1, 1080});
    EXPECT_EQ(world.ui.ScreenSize(), Vec2(1280, 720));
    EXPECT_EQ(canvas.ReferenceResolution(), Vec2(1920, 1080));
    EXPECT_EQ(log.Count("refused"), 2);
}

TEST(CanvasLayout, ShownElementsAreVisitedBackToFrontAndCanvasesBySortOrder) {
    UiTestScene world;
    // Made before Base but given the higher sort order, so creation order alone would give a
    // different result.
    SceneObject& top = world.MakeCanvas("Top", 5);
    SceneObject& base = world.MakeCanvas("Base", 0);
    world.Panel(base, "A", {0.5f, 0.5f}, {0, 0}, {10, 10});
    SceneObject& b = world.Panel(base, "B", {0.5f, 0.5f}, {0, 0}, {10, 10});
    world.Panel(b, "B1", {0.5f, 0.5f}, {0, 0}, {10, 10});
    world.Panel(base, "Hidden", {0.5f, 0.5f}, {0, 0}, {10, 10}).SetActive(false);
    world.Panel(top, "T", {0.5f, 0.5f}, {0, 0}, {10, 10});
    // A template with a canvas of its own is not part of the shown scene and must not turn up in
    // the order.
    SceneObject& tmpl = world.scene.CreateTemplate("Template");
    tmpl.AddComponent<Canvas>();

    std::vector<std::string> order;
    world.ui.ForEachInDrawOrder([&](SceneObject& o, const UiPlacement&) { order.push_back(o.Name()); });
    // A parent comes before its children, and siblings follow in the order they were made, so B1
    // is visited after B and before the next canvas.
    EXPECT_EQ(order, (std::vector<std::string>{"Base", "A", "B", "B1", "Top", "T"}));
}
