// The interface drawn over the 3D view: images, shapes, fills, texts and the looks of buttons,
// sliders and dropdowns, read back from a real frame ("render_canvas.png").
#include "ui/Canvas.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "render/Camera.h"
#include "render/GlesRenderer.h"
#include "render/MeshRenderer.h"
#include "render/SpriteLibrary.h"
#include "render/Texture.h"
#include "render/Window.h"
#include "ui/Button.h"
#include "ui/Dropdown.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/UiSystem.h"

#include <gtest/gtest.h>

namespace {

using lj::Vec2;
using lj::Vec3;
using lj::Vec4;

// Gives each test a hidden window, a renderer, a scene with a black background and one canvas.
// Tests place elements in 1920x1080 layout units, call Frame to draw and read back, then probe
// with At. One pixel is 4 layout units wide and high.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        lj::WindowSettings settings;
        settings.width = 480;
        settings.height = 270; // a quarter of the 1920x1080 layout
        settings.hidden = true;
        settings.vsync = false;
        window = lj::Window::Create(settings);
        ASSERT_NE(window, nullptr);
        renderer = std::make_unique<lj::GlesRenderer>(*window);
        ASSERT_TRUE(renderer->IsReady());
        scene = std::make_unique<lj::Scene>();
        ui = std::make_unique<lj::UiSystem>(*scene);
        // The fixture owns the UI system and the sprite library; the scene is handed plain
        // pointers, so both have to outlive it.
        scene->SetService<lj::UiSystem>(ui.get());
        scene->AddSystem(*ui);
        scene->SetService<lj::SpriteLibrary>(&sprites);
        renderer->Attach(*scene);

        lj::Camera& camera = scene->CreateObject("Camera").AddComponent<lj::Camera>();
        camera.SetClearMode(lj::Camera::ClearMode::SolidColor);
        camera.SetClearColor(Vec4(0.0f, 0.0f, 0.0f, 1.0f));
        canvas = &scene->CreateObject("Canvas");
        canvas->AddComponent<lj::RectTransform>().Stretch();
        canvas->AddComponent<lj::Canvas>();
    }

    // The scene goes first because it refers to the UI system and is attached to the renderer. The
    // window, which the renderer was built on, goes last, with the fixture itself.
    void TearDown() override {
        scene.reset();
        ui.reset();
        renderer.reset();
    }

    // An element placed on the 1920x1080 layout by its top-left corner.
    lj::SceneObject& Element(const char* inName, Vec2 inTopLeft, Vec2 inSize) {
        lj::SceneObject& element = scene->CreateObject(inName, canvas);
        element.AddComponent<lj::RectTransform>().Place({0.0f, 0.0f}, inTopLeft, inSize);
        return element;
    }
    lj::Image& Picture(const char* inName, Vec2 inTopLeft, Vec2 inSize, const Vec4& inColor,
                       const char* inSprite = "") {
        lj::Image& image = Element(inName, inTopLeft, inSize).AddComponent<lj::Image>(inSprite);
        image.SetColor(inColor);
        return image;
    }

    // Leaves the picture in rgba, width and height, where At reads it until the next call.
    // ASSERT_TRUE works only in a function returning void, so the pixels are not returned.
    void Frame() {
        scene->AdvanceFrame(0.02f);
        ASSERT_TRUE(renderer->ReadPixels(rgba, width, height));
    }
    // The pixel at a point of the 1920x1080 layout.
    Vec4 At(Vec2 inLayoutPoint) const {
        // Layout point (300, 200) becomes pixel (75, 50) in the 480x270 window, and its bytes
        // start at (50 * 480 + 75) * 4 = 96300. Nothing checks the range, so points have to lie
        // inside the layout.
        const int x = static_cast<int>(inLayoutPoint.x * static_cast<float>(width) / 1920.0f);
        const int y = static_cast<int>(inLayoutPoint.y * static_cast<float>(height) / 1080.0f);
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4u;
        return Vec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
    }
    // How many pixels in the layout rectangle are brighter than inThreshold.
    int BrightPixels(Vec2 inTopLeft, Vec2 inSize, float inThreshold) const {
        // A step of 4 layout units is one pixel here, so a 600x200 rectangle gives 150 x 50
        // samples. Green alone stands for brightness.
        int count = 0;
        for (float y = inTopLeft.y; y < inTopLeft.y + inSize.y; y += 4.0f)
            for (float x = inTopLeft.x; x < inTopLeft.x + inSize.x; x += 4.0f)
                if (At({x, y}).g > inThreshold) ++count;
        return count;
    }

    std::unique_ptr<lj::Window> window;
    std::unique_ptr<lj::GlesRenderer> renderer;
    lj::SpriteLibrary sprites;
    std::unique_ptr<lj::Scene> scene;
    std::unique_ptr<lj::UiSystem> ui;
    // Owned by the scene, and the parent of what Element creates.
    lj::SceneObject* canvas = nullptr;
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
};

TEST_F(CanvasTest, ImagesShapesAndFillsLandOnTheirRectangles) {
    Picture("Plain", {100, 100}, {400, 200}, Vec4(1.0f, 0.0f, 0.0f, 1.0f));
    Picture("Rounded", {600, 100}, {400, 200}, Vec4(0.0f, 1.0f, 0.0f, 1.0f), "shape:rounded");
    Picture("Disc", {1100, 100}, {200, 200}, Vec4(0.0f, 0.0f, 1.0f, 1.0f), "shape:circle");
    // The bar runs from x = 100 to 900, so half of it ends at 500; the probes at 300 and 700 lie
    // on either side.
    lj::Image& half = Picture("HalfBar", {100, 500}, {800, 100}, Vec4(1.0f, 1.0f, 0.0f, 1.0f));
    half.SetFillMethod(lj::Image::FillMethod::Horizontal);
    half.SetFillAmount(0.5f);
    // The dial's centre is (1250, 650). The three probes lie 50 units from it each way, in the
    // top-right, top-left and bottom-right quadrants.
    lj::Image& dial = Picture("QuarterDial", {1100, 500}, {300, 300}, Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    dial.SetFillMethod(lj::Image::FillMethod::Radial);
    dial.SetFillAmount(0.25f);
    auto checker = lj::Texture::Checker("Board", Vec4(0.0f, 0.0f, 0.0f, 1.0f), Vec4(1.0f), 8, 2);
    // The image below finds the texture by its name, "Board", so it has to be in the library
    // before the frame is drawn.
    sprites.Add(checker);
    Picture("Sprite", {1500, 100}, {200, 200}, Vec4(1.0f), "Board");
    Frame();
    renderer->SaveScreenshot("render_canvas_shapes.png");

    EXPECT_GT(At({300, 200}).r, 0.9f);
    EXPECT_LT(At({90, 200}).r, 0.1f);
    EXPECT_GT(At({800, 200}).g, 0.9f);
    // One pixel in from the rectangle's corner at (600, 100), where a plain rectangle would still
    // be green.
    EXPECT_LT(At({604, 104}).g, 0.1f) << "the rounded corner is cut away";
    EXPECT_GT(At({1200, 200}).b, 0.9f);
    EXPECT_LT(At({1110, 110}).b, 0.1f) << "a disc has no corners";
    EXPECT_GT(At({300, 550}).r, 0.9f);
    EXPECT_LT(At({700, 550}).r, 0.1f) << "a half fill stops in the middle";
    // A quarter of a clockwise sweep from the top: the top-right quadrant only.
    EXPECT_GT(At({1300, 600}).r, 0.9f);
    EXPECT_LT(At({1200, 600}).r, 0.1f);
    EXPECT_LT(At({1300, 700}).r, 0.1f);
    // The sprite's image, top-left cell black and top-right white.
    EXPECT_LT(At({1550, 150}).r, 0.1f);
    EXPECT_GT(At({1650, 150}).r, 0.9f);

    // A camera drawing into a texture offers it to images by the texture's name: the minimap.
    lj::Camera& map = scene->CreateObject("MapCamera").AddComponent<lj::Camera>();
    map.SetClearMode(lj::Camera::ClearMode::SolidColor);
    map.SetClearColor(Vec4(0.0f, 1.0f, 1.0f, 1.0f));
    map.SetTargetSize(32, 32, "Minimap");
    // This name was never added to the sprite library: it is the one given to SetTargetSize that
    // makes the link.
    Picture("Map", {1500, 500}, {200, 200}, Vec4(1.0f), "Minimap");

    lj::LogCapture log;
    Picture("Missing", {100, 800}, {100, 100}, Vec4(1.0f), "NoSuchSprite");
    Frame();
    // The second frame shows that the unknown sprite is reported once and not again in each frame.
    Frame();
    EXPECT_EQ(log.Count("NoSuchSprite"), 1);
    EXPECT_GT(At({150, 850}).r, 0.9f) << "a missing sprite shows the plain colour";
    EXPECT_GT(At({1600, 600}).b, 0.9f);
    EXPECT_LT(At({1600, 600}).r, 0.1f) << "the minimap image should show its camera's picture";
    // The camera's texture must not be reported as an unknown sprite, though the library was never
    // given it.
    EXPECT_FALSE(log.Contains("Minimap"));
}

TEST_F(CanvasTest, AFullScreenCoverHidesTheWorldWhichIsDrawnUnderItOnlyToGetItReady) {
    lj::SceneObject& box = scene->CreateObject("Box");
    box.GetTransform().SetPosition(Vec3(0.0f, 0.0f, 5.0f));
    // Textured, painted ahead like a level's surfaces: its upload is a first use of its own.
    lj::Material material(Vec4(1.0f, 0.0f, 0.0f, 1.0f));
    material.SetMainTexture(lj::Texture::Noise("Rock", Vec4(1.0f), Vec4(0.8f, 0.8f, 0.8f, 1.0f), 64));
    box.AddComponent<lj::MeshRenderer>(lj::PrimitiveMesh::Cube, material);
    Picture("Hidden", {100, 100}, {200, 200}, Vec4(0.0f, 1.0f, 0.0f, 1.0f));
    lj::Image& cover = Picture("Splash", {0, 0}, {1920, 1080}, Vec4(0.1f, 0.2f, 0.6f, 1.0f));
    Picture("Logo", {800, 400}, {300, 300}, Vec4(1.0f, 1.0f, 0.0f, 1.0f));

    Frame();
    const lj::RenderStats& stats = renderer->LastFrameStats();
    EXPECT_EQ(stats.objectsDrawn, 0) << "the first frame under a cover draws no world";
    EXPECT_EQ(stats.canvasQuads, 2) << "nor what the cover hides";
    EXPECT_NEAR(At({960, 100}).b, 0.6f, 0.02f);
    EXPECT_GT(At({950, 550}).r, 0.9f);
    EXPECT_LT(At({200, 200}).g, 0.5f);
    // Then the world is got ready out of sight, a texture or a program a frame, until a frame
    // needs none: with sun shadows only, the programs without them waiting until they are given up.
    int worldFrames = 0;
    for (int i = 0; i < 20 && (worldFrames == 0 || stats.objectsDrawn > 0); ++i) {
        Frame();
        if (stats.objectsDrawn == 0) break;
        ++worldFrames;
        EXPECT_LE(stats.firstUses, 1) << "frame " << i;
        EXPECT_TRUE(stats.sunShadows) << "frame " << i;
        EXPECT_NEAR(At({960, 540}).r, 1.0f, 0.02f) << "the logo still shows over it";
    }
    EXPECT_GE(worldFrames, 2) << "getting ready, then ready";
    EXPECT_LE(worldFrames, 10);
    Frame();
    EXPECT_EQ(stats.objectsDrawn, 0) << "once ready, the cover draws no world";

    cover.SetColor(Vec4(0.1f, 0.2f, 0.6f, 0.5f)); // see-through: no cover any more
    Frame();
    EXPECT_EQ(stats.objectsDrawn, 1);
    EXPECT_EQ(stats.firstUses, 0) << "it was ready";
    EXPECT_EQ(stats.canvasQuads, 3);
}

// A splash's first frame: a plain background, a rounded bar and a title. The background is a
// rectangle rounded by nothing, so the frame builds two programs, not three, and still covers
// the screen in its colour up to the edges.
TEST_F(CanvasTest, APlainBackgroundARoundedBarAndTextBuildTwoPrograms) {
    Picture("Background", {0, 0}, {1920, 1080}, Vec4(0.05f, 0.32f, 0.62f, 1.0f));
    Picture("Bar", {560, 700}, {800, 36}, Vec4(1.0f), "shape:rounded");
    Element("Title", {100, 200}, {1700, 200}).AddComponent<lj::Text>("LEDGEJET").SetFontSize(150.0f);
    Frame();
    EXPECT_EQ(renderer->LastFrameStats().canvasPrograms, 2);
    for (const Vec2 corner : {Vec2(1, 1), Vec2(1918, 1), Vec2(1, 1078), Vec2(1918, 1078)}) {
        EXPECT_NEAR(At(corner).b, 0.62f, 0.02f) << corner.x << "," << corner.y;
        EXPECT_NEAR(At(corner).r, 0.05f, 0.02f) << corner.x << "," << corner.y;
    }
}

TEST_F(CanvasTest, TextsAreDrawnInTheirRectanglesWithTheirAlignment) {
    lj::SceneObject& left = Element("Left", {100, 100}, {1700, 200});
    lj::Text& label = left.AddComponent<lj::Text>("MISSION 12");
    label.SetFontSize(120.0f);
    label.SetAlignment(lj::TextAlignment::MiddleLeft);
    lj::SceneObject& right = Element("Right", {100, 400}, {1700, 200});
    lj::Text& other = right.AddComponent<lj::Text>("Niña über");
    other.SetFontSize(120.0f);
    other.SetAlignment(lj::TextAlignment::MiddleRight);
    Frame();
    renderer->SaveScreenshot("render_canvas_text.png");

    EXPECT_GT(BrightPixels({100, 100}, {600, 200}, 0.8f), 20);
    EXPECT_EQ(BrightPixels({1200, 100}, {600, 200}, 0.8f), 0) << "left-aligned text reached the right side";
    EXPECT_GT(BrightPixels({1200, 400}, {600, 200}, 0.8f), 20);
    EXPECT_EQ(BrightPixels({100, 400}, {600, 200}, 0.8f), 0) << "right-aligned text reached the left side";
    EXPECT_GT(renderer->LastFrameStats().canvasQuads, 15);

    // The glyph atlases keep no pixels once uploaded: after a lost context they are baked again.
    const int before = BrightPixels({100, 100}, {600, 200}, 0.8f);
    ASSERT_TRUE(window->RecreateContext());
    ASSERT_TRUE(renderer->IsReady());
    lj::LogCapture log;
    Frame();
    EXPECT_GT(BrightPixels({100, 100}, {600, 200}, 0.8f), before / 2) << "the text came back";
    EXPECT_GT(BrightPixels({1200, 400}, {600, 200}, 0.8f), 20);
    EXPECT_FALSE(log.Contains("for good")) << "no texture was read after its pixels went";
}

TEST_F(CanvasTest, ButtonsShowWhetherTheyCanBePressed) {
    lj::Image& live = Picture("Live", {100, 100}, {400, 200}, Vec4(0.2f, 0.9f, 0.3f, 1.0f), "shape:rounded");
    live.Owner().AddComponent<lj::Button>();
    // Same colour, shape and size as the live one, so a difference between the two comes from the
    // button's state.
    lj::Image& dead = Picture("Dead", {600, 100}, {400, 200}, Vec4(0.2f, 0.9f, 0.3f, 1.0f), "shape:rounded");
    dead.Owner().AddComponent<lj::Button>().SetInteractable(false);
    lj::SceneObject& sliderObject = Element("Volume", {100, 500}, {800, 80});
    lj::Slider& slider = sliderObject.AddComponent<lj::Slider>();
    // The slider runs from x = 100 to 900, so three quarters lie at 100 + 0.75 * 800 = 700. The
    // probes are in the filled part (300), on the knob (700) and in the empty part (850).
    slider.SetValue(0.75f);
    lj::SceneObject& choice = Element("Language", {1100, 500}, {500, 100});
    choice.AddComponent<lj::Image>("shape:rounded").SetColor(Vec4(1.0f));
    choice.AddComponent<lj::Dropdown>().SetOptions({"English", "Spanish", "German"});
    Frame();
    renderer->SaveScreenshot("render_canvas_widgets.png");

    const Vec4 a = At({300, 200});
    const Vec4 b = At({800, 200});
    EXPECT_GT(a.g, b.g + 0.2f) << "a button that cannot be pressed should look faded";
    // Greying brings the channels closer together: the live button keeps a wide gap between green
    // and red, the dead one a narrower one.
    EXPECT_LT(std::abs(b.g - b.r), std::abs(a.g - a.r)) << "and greyed";
    // The slider without pictures: filled up to three quarters, the knob near 75 %.
    EXPECT_GT(At({300, 540}).b, 0.7f);
    EXPECT_LT(At({850, 540}).b, 0.5f);
    EXPECT_GT(At({700, 540}).r, 0.9f);
    // The dropdown's arrow darkens the right end of its white box.
    EXPECT_LT(At({1545, 550}).r, 0.6f);
}

} // namespace
