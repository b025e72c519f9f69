// The GLES renderer drawing real frames (run with SDL_VIDEODRIVER=offscreen or under Xvfb). Each
// test leaves its picture in the working directory for a person to look at.
#include "render/GlesRenderer.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "render/BlobShadow.h"
#include "render/Camera.h"
#include "render/FogSettings.h"
#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "render/Sky.h"
#include "render/Window.h"

#include <gtest/gtest.h>

#include <filesystem>

// SDL keeps a D-Bus connection on X11 and never frees its buffer: not ours to fix.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

using lj::Vec3;
using lj::Vec4;

// A frame's picture copied out of the renderer, so that a test can hold two and compare them. Rows
// run from top to bottom, with four bytes to a pixel.
struct Pixels {
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;

    // The indices are not checked. In a 320x240 picture, pixel (160, 120) starts at byte (120 *
    // 320 + 160) * 4 = 154240.
    Vec4 At(int inX, int inY) const {
        const size_t i = (static_cast<size_t>(inY) * static_cast<size_t>(width) + static_cast<size_t>(inX)) * 4u;
        return Vec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
    }
    // At a viewport point (fractions from the top-left).
    Vec4 AtPoint(const Vec3& inPoint) const {
        // Takes what Project returns; z is ignored. Fractions have to stay below 1: an x of 1.0 in
        // a 320 wide picture gives column 320, which is already the next row.
        return At(static_cast<int>(inPoint.x * static_cast<float>(width)),
                  static_cast<int>(inPoint.y * static_cast<float>(height)));
    }
};

float Brightness(const Vec4& inColor) { return (inColor.r + inColor.g + inColor.b) / 3.0f; }

class GlesRendererTest : public ::testing::Test {
protected:
    // The window's check waits for SetUp, because ASSERT macros cannot be used in a constructor. A
    // fatal failure there also keeps the test body from running.
    GlesRendererTest() {
        lj::WindowSettings settings;
        settings.width = 320;
        settings.height = 240;
        settings.hidden = true;
        settings.vsync = false;
        window = lj::Window::Create(settings);
    }

    void SetUp() override {
        ASSERT_NE(window, nullptr) << "no GLES 3 window: run with SDL_VIDEODRIVER=offscreen";
        renderer = std::make_unique<lj::GlesRenderer>(*window);
        ASSERT_TRUE(renderer->IsReady());
        scene = std::make_unique<lj::Scene>();
        renderer->Attach(*scene);

        lj::SceneObject& sun = scene->CreateObject("Sun");
        sun.GetTransform().SetRotation(lj::Euler(90.0f, 0.0f, 0.0f)); // straight down
        light = &sun.AddComponent<lj::Light>();
        sky = &scene->CreateObject("Sky").AddComponent<lj::Sky>();

        cameraObject = &scene->CreateObject("Camera");
        cameraObject->GetTransform().SetPosition(Vec3(0.0f, 0.0f, -5.0f));
        camera = &cameraObject->AddComponent<lj::Camera>();
        camera->SetMain(true);
    }

    // The scene is attached to the renderer and the renderer is built on the window, so they go in
    // that order; the window follows with the fixture.
    void TearDown() override {
        scene.reset();
        renderer.reset();
    }

    // A renderer of its own settings over a new scene with a sun and a main camera at inEye,
    // looking along +z: the camera's object.
    lj::SceneObject& Restart(const lj::GlesRendererSettings& inSettings, const Vec3& inEye) {
        scene.reset();
        renderer.reset();
        renderer = std::make_unique<lj::GlesRenderer>(*window, inSettings);
        scene = std::make_unique<lj::Scene>();
        renderer->Attach(*scene);
        scene->CreateObject("Sun").AddComponent<lj::Light>();
        lj::SceneObject& eye = scene->CreateObject("Camera");
        eye.GetTransform().SetPosition(inEye);
        eye.AddComponent<lj::Camera>().SetMain(true);
        return eye;
    }

    // The position is relative to the parent, or to the world when there is none. The scene owns
    // the object, so the returned reference is good only as long as the scene is.
    lj::MeshRenderer& Add(lj::PrimitiveMesh inMesh, const Vec3& inPosition, const Vec4& inColor,
                          lj::SceneObject* inParent = nullptr) {
        lj::SceneObject& object = scene->CreateObject("Shape", inParent);
        object.GetTransform().SetLocalPosition(inPosition);
        return object.AddComponent<lj::MeshRenderer>(inMesh, lj::Material(inColor));
    }

    // A light grey floor a unit down, inScale across, with a ball casting a blob of inRadius from
    // inBall; the ball's object.
    lj::SceneObject& FloorUnderABall(const Vec3& inScale, const Vec3& inBall, float inRadius) {
        Add(lj::PrimitiveMesh::Plane, Vec3(0.0f, -1.0f, 0.0f), Vec4(0.8f, 0.8f, 0.8f, 1.0f))
            .GetTransform()
            .SetLocalScale(inScale);
        lj::SceneObject& ball = scene->CreateObject("Ball");
        ball.GetTransform().SetPosition(inBall);
        ball.AddComponent<lj::BlobShadow>().SetRadius(inRadius);
        return ball;
    }

    // The attached renderer draws as the scene advances, and the pixels are read before any
    // SwapBuffers, since reading fails after it. The checks are EXPECT, because ASSERT cannot be
    // used in a function that returns a value.
    Pixels Frame(const char* inScreenshot = nullptr) {
        scene->AdvanceFrame(0.02f);
        Pixels p;
        EXPECT_TRUE(renderer->ReadPixels(p.rgba, p.width, p.height));
        if (inScreenshot != nullptr) {
            EXPECT_TRUE(renderer->SaveScreenshot(inScreenshot));
        }
        return p;
    }

    // The aspect comes from the renderer's present size, so points stay right after a resize. It
    // uses the camera member: a test that replaces the scene has to set that anew before calling
    // this.
    Vec3 Project(const Vec3& inWorld) const {
        return camera->WorldToViewportPoint(inWorld, static_cast<float>(renderer->ScreenWidth()) /
                                                         static_cast<float>(renderer->ScreenHeight()));
    }

    std::unique_ptr<lj::Window> window;
    std::unique_ptr<lj::GlesRenderer> renderer;
    std::unique_ptr<lj::Scene> scene;
    // This and the next three point into the scene and are dangling once a test resets it, until
    // they are set again.
    lj::Light* light = nullptr;
    lj::Sky* sky = nullptr;
    lj::SceneObject* cameraObject = nullptr;
    lj::Camera* camera = nullptr;
};

TEST_F(GlesRendererTest, ALitCubeShowsWhereItStandsUnderASky) {
    const Vec4 red(0.9f, 0.15f, 0.1f, 1.0f);
    Add(lj::PrimitiveMesh::Cube, Vec3(1.2f, 0.0f, 0.0f), red);
    // Seen from above and to the side, so the lit top and a shaded side both show.
    cameraObject->GetTransform().SetPositionAndRotation(Vec3(3.0f, 3.0f, -4.0f),
                                                        lj::LookRotation(Vec3(1.2f, 0.0f, 0.0f) - Vec3(3, 3, -4)));
    const Pixels p = Frame("render_lit_cube.png");
    ASSERT_EQ(p.width, 320);
    ASSERT_EQ(p.height, 240);
    EXPECT_TRUE(std::filesystem::file_size("render_lit_cube.png") > 1000);

    // The cube is one unit wide and centred at (1.2, 0, 0): its top lies at y = 0.5, and the side
    // at z = -0.5 faces the camera at z = -4.
    const Vec4 top = p.AtPoint(Project(Vec3(1.2f, 0.5f, 0.0f)));
    const Vec4 side = p.AtPoint(Project(Vec3(1.2f, 0.0f, -0.5f)));
    EXPECT_GT(top.r, top.g * 2.0f) << "the cube's top is not red";
    EXPECT_GT(side.r, side.g * 2.0f) << "the cube's side is not red";
    // The light shines straight down: the top takes it fully, the side only its ambient share.
    EXPECT_GT(Brightness(top), Brightness(side) * 1.3f);

    // Far from the cube, above the horizon: sky blue.
    const Vec4 skyPixel = p.At(5, 5);
    EXPECT_GT(skyPixel.b, skyPixel.r);
}

TEST_F(GlesRendererTest, MirroredObjectsStaySolidAndLitTheRightWay) {
    lj::MeshRenderer& cube = Add(lj::PrimitiveMesh::Cube, Vec3(0.0f), Vec4(0.9f, 0.15f, 0.1f, 1.0f));
    cameraObject->GetTransform().SetPositionAndRotation(Vec3(2.0f, 2.5f, -3.0f),
                                                        lj::LookRotation(Vec3(0.0f) - Vec3(2.0f, 2.5f, -3.0f)));
    const Vec3 top = Project(Vec3(0.0f, 0.5f, 0.0f));
    const Vec3 side = Project(Vec3(0.0f, 0.0f, -0.5f));
    const Pixels plain = Frame();
    // Each of these scales has an odd number of negative factors, which reverses the winding of
    // the triangles. Culling that took no account of it would drop the near faces and show the
    // cube's inside. The cube is symmetric about its centre, so the picture should match the plain
    // one.
    for (const Vec3& scale : {Vec3(-1.0f, 1.0f, 1.0f), Vec3(1.0f, -1.0f, 1.0f), Vec3(-1.0f, -1.0f, -1.0f)}) {
        cube.GetTransform().SetLocalScale(scale);
        const Pixels mirrored = Frame();
        for (const Vec3& at : {top, side}) {
            const Vec4 a = plain.AtPoint(at);
            const Vec4 b = mirrored.AtPoint(at);
            EXPECT_NEAR(Brightness(a), Brightness(b), 0.03f) << "scale " << scale.x << " " << scale.y << " " << scale.z;
            // Equal brightness alone could also come from a similar patch of sky, so the colour
            // has to be the cube's red too.
            EXPECT_GT(b.r, b.b * 2.0f);
        }
    }
}

TEST_F(GlesRendererTest, RightAndUpInTheWorldAreRightAndUpOnScreen) {
    Add(lj::PrimitiveMesh::Cube, Vec3(1.5f, 1.0f, 0.0f), Vec4(0.1f, 0.8f, 0.1f, 1.0f));
    const Pixels p = Frame();
    const Vec3 at = Project(Vec3(1.5f, 1.0f, 0.0f));
    ASSERT_GT(at.x, 0.5f);
    // Viewport y counts from the top, so a point above the centre has a y below 0.5.
    ASSERT_LT(at.y, 0.5f);
    const Vec4 cube = p.AtPoint(at);
    // The same spot mirrored through the middle of the picture, where the cube would appear if
    // both axes were turned round. With a single axis wrong, the cube's own spot would already
    // fail.
    const Vec4 mirrored = p.AtPoint(Vec3(1.0f - at.x, 1.0f - at.y, 0.0f));
    EXPECT_GT(cube.g, cube.r * 2.0f);
    EXPECT_GT(mirrored.b, mirrored.g) << "the mirrored spot should show sky";
}

TEST_F(GlesRendererTest, ResizingAndTurningThePhoneKeepRendering) {
    Add(lj::PrimitiveMesh::Sphere, Vec3(0.0f), Vec4(0.95f, 0.8f, 0.1f, 1.0f));
    int resizedWidth = 0;
    window->Resized.AddListener([&](int inWidth, int) { resizedWidth = inWidth; });

    window->SetSize(180, 320); // portrait
    EXPECT_TRUE(window->IsPortrait());
    // Checked before any frame is drawn: SetSize itself has to raise the event.
    EXPECT_EQ(resizedWidth, 180);
    const Pixels portrait = Frame("render_portrait.png");
    ASSERT_EQ(portrait.width, 180);
    ASSERT_EQ(portrait.height, 320);
    EXPECT_GT(portrait.At(90, 160).r, portrait.At(90, 160).b * 2.0f);

    window->SetSize(400, 200);
    const Pixels landscape = Frame();
    ASSERT_EQ(landscape.width, 400);
    EXPECT_GT(landscape.At(200, 100).r, landscape.At(200, 100).b * 2.0f);
    // The sphere stays round: its screen height sets its width, whatever the aspect.
    EXPECT_GT(landscape.At(140, 100).b, landscape.At(140, 100).r);
}

TEST_F(GlesRendererTest, ALostContextIsRebuiltAndDrawingGoesOn) {
    auto wood = lj::Texture::WoodPlanks("Crate", 64);
    lj::MeshRenderer& box = Add(lj::PrimitiveMesh::Cube, Vec3(0.0f), Vec4(1.0f));
    box.GetMaterial().SetMainTexture(wood);
    const Pixels before = Frame();
    EXPECT_TRUE(wood->PixelsDropped()) << "uploaded, the driver keeps the only copy; a lost one is painted again";

    int lost = 0;
    int restored = 0;
    window->ContextLost.AddListener([&] { ++lost; });
    window->ContextRestored.AddListener([&] { ++restored; });
    ASSERT_TRUE(window->RecreateContext());
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(restored, 1);
    ASSERT_TRUE(renderer->IsReady());

    const Pixels after = Frame();
    const Vec4 a = before.At(160, 120);
    const Vec4 b = after.At(160, 120);
    EXPECT_NEAR(a.r, b.r, 0.02f);
    EXPECT_NEAR(a.g, b.g, 0.02f);
    EXPECT_GT(b.r, b.b) << "the crate's wood texture did not come back";
}

TEST_F(GlesRendererTest, ASecondCameraDrawsIntoATextureTheScreenCanShow) {
    // The minimap: a camera high above, looking straight down, drawing into a texture.
    Add(lj::PrimitiveMesh::Cube, Vec3(-2.0f, -20.0f, 0.0f), Vec4(0.9f, 0.1f, 0.1f, 1.0f)); // west: red
    // The cubes lie 20 units below the main camera, which looks level, so their colours can reach
    // the screen only by way of the map's texture.
    Add(lj::PrimitiveMesh::Cube, Vec3(2.0f, -20.0f, 0.0f), Vec4(0.1f, 0.1f, 0.9f, 1.0f));  // east: blue
    Add(lj::PrimitiveMesh::Cube, Vec3(0.0f, -20.0f, 2.0f), Vec4(0.1f, 0.9f, 0.1f, 1.0f));  // north: green
    lj::SceneObject& mapObject = scene->CreateObject("MinimapCamera");
    mapObject.GetTransform().SetPositionAndRotation(Vec3(0.0f, -10.0f, 0.0f), lj::Euler(90.0f, 0.0f, 0.0f));
    lj::Camera& mapCamera = mapObject.AddComponent<lj::Camera>();
    mapCamera.SetOrthographic(true);
    // The map shows 4 units each way from its centre, and the quad below reaches 2 units each way.
    // A cube at x = -2 therefore appears at -2 / 4 * 2 = -1 on the quad, which is where the checks
    // look.
    mapCamera.SetOrthographicSize(4.0f);
    mapCamera.SetClearMode(lj::Camera::ClearMode::SolidColor);
    mapCamera.SetClearColor(Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    mapCamera.SetTargetSize(64, 64);
    // The texture exists as soon as a size is set, before the camera has drawn anything, so a
    // material can take it at once.
    ASSERT_NE(mapCamera.TargetTexture(), nullptr);
    Frame();
    EXPECT_EQ(renderer->LastFrameStats().cameras, 1) << "a picture nothing shows is not drawn";

    // The screen shows the texture on a quad facing the main camera.
    lj::MeshRenderer& screen = Add(lj::PrimitiveMesh::Quad, Vec3(0.0f), Vec4(1.0f));
    screen.GetTransform().SetLocalScale(Vec3(4.0f));
    screen.GetMaterial().SetMainTexture(mapCamera.TargetTexture());
    // The sun shines straight down along the upright quad; emissive keeps that light from dimming
    // the map's colours.
    screen.GetMaterial().SetEmissive(true);

    const Pixels p = Frame("render_minimap.png");
    // The camera is counted from the frame in which a drawn material uses its texture.
    EXPECT_EQ(renderer->LastFrameStats().cameras, 2);
    const Vec4 left = p.AtPoint(Project(Vec3(-1.0f, 0.0f, 0.0f)));
    const Vec4 right = p.AtPoint(Project(Vec3(1.0f, 0.0f, 0.0f)));
    const Vec4 up = p.AtPoint(Project(Vec3(0.0f, 1.0f, 0.0f)));
    // Looking down with north at the top of the map: west left, east right, north up.
    EXPECT_GT(left.r, left.b + 0.3f);
    EXPECT_GT(right.b, right.r + 0.3f);
    EXPECT_GT(up.g, up.r + 0.3f);
}

TEST_F(GlesRendererTest, ManyLedgesDrawInAFewInstancedCalls) {
    auto rock = lj::Texture::GrassOnRock("Rock", 64);
    auto grass = lj::Texture::Grass("Grass", 64);
    // Close enough for the ledges to lie in the sun's shadowed area too.
    cameraObject->GetTransform().SetPosition(Vec3(0.0f, 5.0f, -30.0f));
    // Twenty columns 2 units apart and ten rows 1.5 units apart, with depths from 0 to 6. Ledge
    // 47, for example, has 47 % 20 - 10 = -3, so x = -6, y = 3 and z = 47 % 7 = 5.
    for (int i = 0; i < 200; ++i) {
        lj::MeshRenderer& ledge = Add(
            lj::PrimitiveMesh::Cube,
            Vec3(static_cast<float>(i % 20 - 10) * 2.0f, static_cast<float>(i / 20) * 1.5f, static_cast<float>(i % 7)),
            Vec4(1.0f));
        ledge.GetTransform().SetLocalScale(Vec3(1.5f, 0.5f, 1.5f));
        // Each ledge has its own material, set to the same textures and options as the others.
        // Drawing them in one call therefore depends on materials being grouped by what they hold.
        ledge.GetMaterial().SetMainTexture(rock);
        ledge.GetMaterial().SetTopTexture(grass);
        ledge.GetMaterial().SetBoxMapping(true);
    }
    Frame("render_ledges.png");
    const lj::RenderStats& stats = renderer->LastFrameStats();
    // Each ledge counts once, although it is drawn for its shadow as well as for the picture.
    EXPECT_EQ(stats.objectsDrawn, 200);
    // Their shadows, the ledges, then the sky (painted small, then spread behind them).
    EXPECT_EQ(stats.drawCalls, 4);
}

TEST_F(GlesRendererTest, FogSwallowsFarObjectsAndBlobShadowsDarkenTheGroundBelow) {
    lj::FogSettings& fog = scene->CreateObject("Fog").AddComponent<lj::FogSettings>();
    fog.SetColor(Vec3(1.0f, 0.0f, 1.0f)); // a colour nothing else has
    fog.SetRange(10.0f, 30.0f);
    Add(lj::PrimitiveMesh::Cube, Vec3(0.0f, 0.0f, 60.0f), Vec4(0.2f, 0.8f, 0.2f, 1.0f))
        .GetTransform()
        .SetLocalScale(Vec3(20.0f));

    // A floor close by with a shadowed ball above its left half.
    FloorUnderABall(Vec3(6.0f, 1.0f, 3.0f), Vec3(-1.5f, 0.0f, 0.0f), 0.8f);
    cameraObject->GetTransform().SetPositionAndRotation(Vec3(0.0f, 2.0f, -4.0f), lj::Euler(25.0f, 0.0f, 0.0f));

    const Pixels p = Frame("render_fog_shadow.png");
    const Vec4 far = p.AtPoint(Project(Vec3(0.0f, 4.0f, 50.0f)));
    EXPECT_GT(far.r, 0.9f);
    EXPECT_GT(far.b, 0.9f);
    EXPECT_LT(far.g, 0.1f);

    const Vec4 under = p.AtPoint(Project(Vec3(-1.5f, -1.0f, 0.0f)));
    const Vec4 beside = p.AtPoint(Project(Vec3(1.5f, -1.0f, 0.0f)));
    // A clearly darker patch: about a quarter darker on this bright floor.
    EXPECT_LT(Brightness(under), Brightness(beside) * 0.8f);
    EXPECT_EQ(renderer->LastFrameStats().blobShadows, 1);
}

// Under the sun's shadow, with a blob shadow in the scene, the floor it falls on, a plain box out
// of its reach and a glowing one are drawn by one program; the glowing box keeps its own colour
// under the box's shadow and the blob as it does without them.
TEST_F(GlesRendererTest, GlowingAndPlainPartsShareTheShadowedProgramAndAGlowingOneStaysUnshaded) {
    lj::SceneObject& ball = FloorUnderABall(Vec3(8.0f, 1.0f, 4.0f), Vec3(-1.5f, 0.2f, 0.0f), 1.5f);
    cameraObject->GetTransform().SetPositionAndRotation(Vec3(0.0f, 3.0f, -5.0f), lj::Euler(30.0f, 0.0f, 0.0f));
    (void)Frame();
    (void)Frame();
    ASSERT_TRUE(renderer->LastFrameStats().sunShadows);

    const Vec4 glow(0.9f, 0.5f, 0.1f, 1.0f);
    lj::MeshRenderer& glowing = Add(lj::PrimitiveMesh::Cube, Vec3(-1.5f, -0.7f, 0.0f), glow);
    glowing.GetTransform().SetLocalScale(Vec3(0.6f));
    glowing.GetMaterial().SetEmissive(true);
    glowing.SetCastShadow(false);
    Add(lj::PrimitiveMesh::Cube, Vec3(-1.5f, 1.5f, 0.0f), Vec4(0.6f, 0.4f, 0.2f, 1.0f)); // shades it
    Add(lj::PrimitiveMesh::Cube, Vec3(3.0f, -0.5f, 1.0f), Vec4(0.3f, 0.6f, 0.3f, 1.0f)).SetCastShadow(false);
    const Pixels shaded = Frame("render_glow_shared.png");
    EXPECT_EQ(renderer->LastFrameStats().firstUses, 0) << "no program of their own";
    EXPECT_EQ(renderer->LastFrameStats().blobShadows, 1);

    renderer->SetShadows(false);
    ball.SetActive(false);
    const Pixels plain = Frame();
    const Vec3 face = Project(Vec3(-1.5f, -0.7f, -0.31f));
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(shaded.AtPoint(face)[channel], plain.AtPoint(face)[channel], 0.02f) << channel;
}

TEST_F(GlesRendererTest, ObjectsFlaggedToCastShadowTheSurfacesBelowThem) {
    lj::MeshRenderer& floor = Add(lj::PrimitiveMesh::Plane, Vec3(0.0f, -1.0f, 0.0f), Vec4(0.8f, 0.8f, 0.8f, 1.0f));
    floor.GetTransform().SetLocalScale(Vec3(8.0f, 1.0f, 4.0f));
    // No flag is set here, so the first frame also shows that a mesh casts a shadow by default.
    lj::MeshRenderer& box = Add(lj::PrimitiveMesh::Cube, Vec3(-1.5f, 1.0f, 0.0f), Vec4(0.6f, 0.4f, 0.2f, 1.0f));
    // High enough to see the floor beneath the box, which would otherwise hide the very spot to be
    // measured.
    cameraObject->GetTransform().SetPositionAndRotation(Vec3(0.0f, 3.0f, -5.0f), lj::Euler(30.0f, 0.0f, 0.0f));
    const Vec3 under = Project(Vec3(-1.5f, -1.0f, 0.0f));
    const Vec3 open = Project(Vec3(1.5f, -1.0f, 0.0f));

    const Pixels shadowed = Frame("render_shadow.png");
    EXPECT_LT(Brightness(shadowed.AtPoint(under)), Brightness(shadowed.AtPoint(open)) * 0.8f);

    box.SetCastShadow(false);
    const Pixels unflagged = Frame();
    EXPECT_NEAR(Brightness(unflagged.AtPoint(under)), Brightness(unflagged.AtPoint(open)), 0.03f);

    // The flag goes back on first, so that in the next frame only the renderer's own switch can
    // account for the lack of a shadow.
    box.SetCastShadow(true);
    renderer->SetShadows(false);
    const Pixels off = Frame();
    EXPECT_NEAR(Brightness(off.AtPoint(under)), Brightness(off.AtPoint(open)), 0.03f);
}

TEST_F(GlesRendererTest, TheSkyTurnsWithItsRotationValue) {
    // Clouds give the sky detail that a turn can move; on a smooth sky the two pictures could
    // hardly differ.
    sky->SetCloudCover(0.8f);
    cameraObject->GetTransform().SetRotation(lj::Euler(-30.0f, 0.0f, 0.0f));
    const Pixels still = Frame();
    sky->GetMaterial().SetFloat(lj::Sky::kRotation, 40.0f);
    const Pixels turned = Frame("render_sky.png");
    float difference = 0.0f;
    for (size_t i = 0; i < still.rgba.size(); ++i)
        difference += std::abs(static_cast<float>(still.rgba[i]) - static_cast<float>(turned.rgba[i]));
    // The mean difference per byte, alpha included, on a scale of 0 to 255. At 320x240 there are
    // 307200 bytes, so the differences have to add up to more than that.
    EXPECT_GT(difference / static_cast<float>(still.rgba.size()), 1.0f);
}

// A frame that would look as the one on screen is not drawn: the picture stays, and what it shows
// is what drawing again would show, but for the few pixels a move of under half a pixel changes.
TEST_F(GlesRendererTest, AStillFrameKeepsThePictureOnScreen) {
    lj::GlesRendererSettings settings;
    settings.keepStillFrames = true;
    // A fixed quality: an adaptive one keeps nothing until it has judged its first frames.
    settings.adaptiveShadows = false;
    settings.adaptiveResolution = false;
    lj::SceneObject& eye = Restart(settings, Vec3(0.0f, 1.0f, -6.0f));
    scene->CreateObject("Sky").AddComponent<lj::Sky>();
    lj::Transform& cube = Add(lj::PrimitiveMesh::Cube, Vec3(0.0f), Vec4(0.9f, 0.2f, 0.1f, 1.0f)).GetTransform();

    // Draws a frame and shows it as the game's loop does: no swap over a kept picture.
    auto frame = [&] {
        scene->AdvanceFrame(0.02f);
        const bool kept = renderer->PictureKept();
        if (!kept) window->SwapBuffers();
        return kept;
    };
    // The picture on screen, as the renderer drew it.
    auto drawAndShow = [&] {
        renderer->DrawNextFrame();
        const Pixels p = Frame();
        window->SwapBuffers();
        return p;
    };
    EXPECT_FALSE(frame()) << "the views are new";
    const Pixels shown = drawAndShow();
    EXPECT_TRUE(frame()) << "nothing moved";
    EXPECT_TRUE(renderer->LastFrameStats().pictureKept);

    // A five-hundredth of a unit, 6 units away in a 240-pixel-high view: a tenth of a pixel.
    cube.SetPosition(Vec3(0.002f, 0.0f, 0.0f));
    EXPECT_TRUE(frame());
    const Pixels redrawn = drawAndShow();
    int differing = 0;
    for (size_t i = 0; i < shown.rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(static_cast<int>(shown.rgba[i + c]) - static_cast<int>(redrawn.rgba[i + c])) > 8) {
                ++differing;
                break;
            }
    EXPECT_LT(differing, 40) << "the kept picture shows what a redraw does";

    cube.SetPosition(Vec3(0.2f, 0.0f, 0.0f));
    EXPECT_FALSE(frame()) << "a move of several pixels is drawn";
    EXPECT_TRUE(frame());
    eye.GetTransform().SetPosition(Vec3(0.0f, 1.01f, -6.0f));
    EXPECT_FALSE(frame()) << "any move of the camera is drawn";
    EXPECT_FALSE(frame()) << "the frame after a move tells the renderer the views hold still";
    EXPECT_TRUE(frame());
    cube.SetPosition(Vec3(0.0f));
    scene->AdvanceFrame(0.02f);
    EXPECT_FALSE(renderer->PictureKept());
    EXPECT_FALSE(frame()) << "a picture drawn but never shown cannot stay";
}

TEST_F(GlesRendererTest, AFrameCanBeReadBackUntilTheWindowShowsIt) {
    Frame();
    window->SwapBuffers();
    // Once the buffers are swapped, what the drawn one holds is undefined, so the renderer has to
    // refuse and say why instead of returning old pixels.
    lj::LogCapture log;
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    EXPECT_FALSE(renderer->ReadPixels(rgba, width, height));
    EXPECT_TRUE(log.Contains("SwapBuffers"));
    // The check is inside Frame, which expects its own ReadPixels to succeed.
    Frame(); // the next one reads again
}

// A device too slow for sun shadows keeps its frame rate: they go while frames are long and come
// back once frames are short again. Before they go, the frames still drawn with them get the
// programs without them ready, one a frame, so that no frame builds them all. The frames' lengths
// come from a clock the test moves.
TEST_F(GlesRendererTest, SunShadowsGiveWayWhileFramesAreSlow) {
    lj::SimulatedClock clock;
    lj::GlesRendererSettings settings;
    settings.frameClock = &clock;
    Restart(settings, Vec3(0.0f, 3.0f, -5.0f));
    Add(lj::PrimitiveMesh::Cube, Vec3(0.0f), Vec4(0.6f, 0.4f, 0.2f, 1.0f));
    // Two programs to get ready: a plain cube's and a shiny sphere's, lit per pixel (a glowing
    // cube shares the plain one's).
    Add(lj::PrimitiveMesh::Cube, Vec3(2.0f, 0.0f, 0.0f), Vec4(1.0f, 0.8f, 0.2f, 1.0f)).GetMaterial().SetEmissive(true);
    Add(lj::PrimitiveMesh::Sphere, Vec3(-2.0f, 0.0f, 0.0f), Vec4(0.2f, 0.4f, 0.9f, 1.0f))
        .GetMaterial()
        .SetGlossiness(0.8f);

    auto run = [&](int inFrames, double inFrameSeconds) {
        for (int i = 0; i < inFrames; ++i) {
            clock.Advance(inFrameSeconds);
            scene->AdvanceFrame(0.02f);
        }
        return renderer->LastFrameStats().sunShadows;
    };
    EXPECT_TRUE(run(1, 0.016));
    EXPECT_TRUE(run(30, 0.025)) << "a few slow frames change nothing";
    lj::LogCapture log;
    int readied = 0;
    while (run(1, 0.025)) {
        EXPECT_LE(renderer->LastFrameStats().firstUses, 1) << "one program a frame";
        readied += renderer->LastFrameStats().firstUses;
        ASSERT_LT(renderer->LastFrameStats().frames, 200);
    }
    EXPECT_TRUE(renderer->ShadowsHeldBack());
    EXPECT_TRUE(log.Contains("sun shadows"));
    EXPECT_EQ(readied, 2) << "each program the frame shows, ready before the shadows went";
    EXPECT_EQ(renderer->LastFrameStats().firstUses, 0) << "the first frame without them builds nothing";
    EXPECT_FALSE(run(70, 0.014)) << "just fast enough is no room for them";
    EXPECT_EQ(renderer->WorldScale(), 1.0f);
    EXPECT_TRUE(run(70, 0.006));
    EXPECT_FALSE(renderer->ShadowsHeldBack());
}

TEST_F(GlesRendererTest, SlowFramesWithoutShadowsDrawTheWorldSmallerAndStretchIt) {
    scene.reset();
    renderer.reset();
    lj::SimulatedClock clock;
    lj::GlesRendererSettings settings;
    settings.frameClock = &clock;
    // With no shadows to give up, the size of the world is the first thing to go.
    settings.shadows = false;
    renderer = std::make_unique<lj::GlesRenderer>(*window, settings);
    scene = std::make_unique<lj::Scene>();
    renderer->Attach(*scene);
    scene->CreateObject("Sun").AddComponent<lj::Light>();
    // Set anew because Project reads the camera member, and the fixture's camera went with the old
    // scene.
    cameraObject = &scene->CreateObject("Camera");
    cameraObject->GetTransform().SetPosition(Vec3(0.0f, 0.0f, -5.0f));
    camera = &cameraObject->AddComponent<lj::Camera>();
    camera->SetMain(true);
    camera->SetClearMode(lj::Camera::ClearMode::SolidColor);
    camera->SetClearColor(Vec4(0.0f, 0.0f, 1.0f, 1.0f));
    Add(lj::PrimitiveMesh::Cube, Vec3(0.0f), Vec4(1.0f, 0.1f, 0.1f, 1.0f));
    // Taken before any slow frame, as the full-size picture to compare with later.
    const Pixels sharp = Frame();

    auto run = [&](int inFrames, double inFrameSeconds) {
        for (int i = 0; i < inFrames; ++i) {
            clock.Advance(inFrameSeconds);
            scene->AdvanceFrame(0.02f);
        }
    };
    lj::LogCapture log;
    run(60, 0.016);
    EXPECT_EQ(renderer->WorldScale(), 1.0f) << "a 60 Hz frame rate is kept at full size";
    // 18 ms is a little over the 16.7 ms of a 60 Hz frame, and 60 such frames are enough for a
    // first step.
    run(60, 0.018);
    const float firstStep = renderer->WorldScale();
    EXPECT_LT(firstStep, 1.0f);
    EXPECT_TRUE(log.Contains("size"));
    // Time for several more steps, so the size has to come to rest at its lower limit and not keep
    // falling.
    run(60 * 4, 0.018);
    EXPECT_LT(renderer->WorldScale(), firstStep) << "still slow: smaller again";
    EXPECT_GE(renderer->WorldScale(), 0.6f) << "but never below the smallest size";

    // Stretched over the whole window: the cube stays where it was, the background fills the rest.
    const Pixels small = Frame();
    ASSERT_EQ(small.width, sharp.width);
    // The centre and two points on the front face, each 0.1 units inside its edges. Stretching
    // blurs only the cube's outline, so the evenly coloured face can be compared exactly.
    for (const Vec3& point : {Vec3(0.0f), Vec3(0.4f, 0.4f, -0.5f), Vec3(-0.4f, -0.4f, -0.5f)}) {
        const Vec4 colour = small.AtPoint(Project(point));
        EXPECT_GT(colour.r, colour.b * 2.0f) << "the cube is drawn where it stands";
        EXPECT_EQ(colour, sharp.AtPoint(Project(point))) << "inside the cube, the picture is the same";
    }
    // Opposite corners show that the smaller picture is spread over the whole window and does not
    // fill just a part of it.
    EXPECT_GT(small.At(2, 2).b, 0.9f) << "the corners are the camera's background";
    EXPECT_GT(small.At(small.width - 3, small.height - 3).b, 0.9f);

    run(60, 0.006);
    // A single run of 60 quick frames is enough, since full size comes back in one step.
    EXPECT_EQ(renderer->WorldScale(), 1.0f) << "quick frames bring full size back";
}

TEST_F(GlesRendererTest, ScreenshotsThatCannotBeWrittenSaySo) {
    Frame();
    lj::LogCapture log;
    EXPECT_FALSE(renderer->SaveScreenshot("no/such/folder/shot.png"));
    // The message has to name the path, so that a reader of the log can tell which picture was not
    // written.
    EXPECT_TRUE(log.Contains("no/such/folder/shot.png"));
}

} // namespace
