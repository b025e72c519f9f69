// A small sky-islands scene drawn the way the game looks: grassy rock ledges, wooden boxes, gold
// coins, the character with its jetpack flames, trail and shadow. The picture is left in the working
// directory ("render_showcase.png") for a person to judge; the checks catch what a person would
// notice first: missing effects, a missing shadow, coins that are not gold.
#include "animation/AnimationSystem.h"
#include "animation/ParticleEffect.h"
#include "animation/Trail.h"
#include "core/Scene.h"
#include "render/BlobShadow.h"
#include "render/Camera.h"
#include "render/FogSettings.h"
#include "render/GlesRenderer.h"
#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "render/ParticleRenderer.h"
#include "render/Sky.h"
#include "render/TrailRenderer.h"
#include "render/Window.h"

#include <gtest/gtest.h>

namespace {

using lj::PrimitiveMesh;
using lj::Vec3;
using lj::Vec4;

// Builds a scene out of primitives, runs it for half a second in a hidden window and checks the
// frame that was drawn. The palette holds textures shared by the shapes, and small helpers
// assemble ledges and the character from them. The test sets up the window, renderer and animation
// before the scene, moves the character frame by frame so that the effects develop, then saves the
// picture. Last it reads the pixels back and looks up known world points through the camera to
// judge their colours.
struct Palette {
    std::shared_ptr<lj::Texture> rock = lj::Texture::GrassOnRock("LedgeSide");
    std::shared_ptr<lj::Texture> grass = lj::Texture::Grass("LedgeTop");
    std::shared_ptr<lj::Texture> wood = lj::Texture::WoodPlanks("Crate");
    std::shared_ptr<lj::Texture> gold = lj::Texture::Gold("Coin");
    std::shared_ptr<lj::Texture> suit = lj::Texture::Fabric("Suit", Vec4(0.95f, 0.45f, 0.15f, 1.0f));
    std::shared_ptr<lj::Texture> tank = lj::Texture::Fabric("Tank", Vec4(0.25f, 0.55f, 0.95f, 1.0f));
};

// Position and scale are local to the parent; without one they are world values. The returned
// renderer gives access to the material and the transform, which callers use to finish the shape.
lj::MeshRenderer& Shape(lj::Scene& ioScene, const char* inName, PrimitiveMesh inMesh, const Vec3& inPosition,
                        const Vec3& inScale, lj::SceneObject* inParent = nullptr) {
    lj::SceneObject& object = ioScene.CreateObject(inName, inParent);
    object.GetTransform().SetLocalPosition(inPosition);
    object.GetTransform().SetLocalScale(inScale);
    return object.AddComponent<lj::MeshRenderer>(inMesh);
}

void Ledge(lj::Scene& ioScene, const Palette& inPalette, const Vec3& inPosition, float inWidth) {
    lj::MeshRenderer& ledge = Shape(ioScene, "Ledge", PrimitiveMesh::Cube, inPosition, Vec3(inWidth, 1.2f, inWidth));
    lj::Material& m = ledge.GetMaterial();
    m.SetMainTexture(inPalette.rock);
    m.SetTopTexture(inPalette.grass);
    m.SetBoxMapping(true);
    // A rocky underside tapering away below the grass.
    lj::MeshRenderer& under = Shape(ioScene, "Underside", PrimitiveMesh::Cone, inPosition - Vec3(0.0f, 1.5f, 0.0f),
                                    Vec3(inWidth * 1.2f, -1.8f, inWidth * 1.2f));
    under.GetMaterial().SetMainTexture(inPalette.rock);
    under.GetMaterial().SetBaseColor(Vec4(0.8f, 0.75f, 0.7f, 1.0f));
}

lj::SceneObject& Character(lj::Scene& ioScene, const Palette& inPalette, const Vec3& inPosition) {
    lj::SceneObject& root = ioScene.CreateObject("Player");
    root.GetTransform().SetPosition(inPosition);
    // Since cos 200 is about -0.94, the character's +z side turns toward the camera at negative z,
    // and the parts placed at negative local z end up on the far side.
    root.GetTransform().SetRotation(lj::Euler(0.0f, 200.0f, 0.0f));
    // The capsule mesh is 2 high, so a scale of 0.9 makes it 1.8 high; centred at 0.9, its feet
    // rest on the root's origin.
    Shape(ioScene, "PlayerBody", PrimitiveMesh::Capsule, Vec3(0.0f, 0.9f, 0.0f), Vec3(0.7f, 0.9f, 0.7f), &root)
        .GetMaterial()
        .SetMainTexture(inPalette.suit);
    lj::MeshRenderer& head = Shape(ioScene, "Head", PrimitiveMesh::Sphere, Vec3(0.0f, 1.95f, 0.0f), Vec3(0.55f), &root);
    head.GetMaterial().SetBaseColor(Vec4(1.0f, 0.85f, 0.7f, 1.0f));
    // Takes the values -1 and 1, giving a tank, a cap and a flame at x = -0.17 and again at x =
    // 0.17.
    for (int side = -1; side <= 1; side += 2) {
        const float x = 0.17f * static_cast<float>(side);
        lj::MeshRenderer& tank = Shape(ioScene, "JetPackBodyCylinder", PrimitiveMesh::Cylinder, Vec3(x, 1.1f, -0.38f),
                                       Vec3(0.22f, 0.6f, 0.22f), &root);
        tank.GetMaterial().SetMainTexture(inPalette.tank);
        tank.GetMaterial().SetGlossiness(0.6f);
        Shape(ioScene, "JetPackHead", PrimitiveMesh::Sphere, Vec3(x, 1.42f, -0.38f), Vec3(0.22f), &root)
            .GetMaterial()
            .SetBaseColor(Vec4(0.9f, 0.9f, 0.95f, 1.0f));
        lj::SceneObject& nozzle = ioScene.CreateObject("Flame", &root);
        // The tank spans 0.8 to 1.4 in height, so the flame starts just under it.
        nozzle.GetTransform().SetLocalPosition(Vec3(x, 0.75f, -0.38f));
        lj::ParticleEffect::Settings flame;
        // At 80 particles a second living 0.45 s, about 36 exist at once, well within the
        // capacity.
        flame.capacity = 96;
        flame.emissionRate = 80.0f;
        flame.lifetime = 0.45f;
        flame.speed = 3.0f;
        flame.spreadDegrees = 10.0f;
        flame.direction = Vec3(0.0f, -1.0f, 0.0f);
        flame.startSize = 0.35f;
        flame.endSize = 0.05f;
        flame.startColour = Vec4(1.0f, 0.85f, 0.35f, 1.0f);
        // Alpha falls to 0 by the end of a particle's life, so it fades instead of popping out.
        flame.endColour = Vec4(1.0f, 0.25f, 0.05f, 0.0f);
        // Gives seeds 4 and 6: the two flames differ from each other.
        flame.seed = static_cast<uint32_t>(side + 5);
        nozzle.AddComponent<lj::ParticleEffect>(flame);
        nozzle.AddComponent<lj::ParticleRenderer>();
    }
    lj::Trail::Settings streak;
    // Longer than the 30 / 60 = 0.5 s the test advances the scene.
    streak.time = 0.6f;
    streak.startWidth = 0.35f;
    streak.startColour = Vec4(1.0f, 1.0f, 1.0f, 0.7f);
    streak.endColour = Vec4(0.7f, 0.85f, 1.0f, 0.0f);
    lj::SceneObject& trail = ioScene.CreateObject("Trail", &root);
    trail.GetTransform().SetLocalPosition(Vec3(0.0f, 1.0f, -0.45f));
    trail.AddComponent<lj::Trail>(streak);
    trail.AddComponent<lj::TrailRenderer>();
    root.AddComponent<lj::BlobShadow>().SetRadius(0.7f);
    return root;
}

TEST(ShowcaseTest, SkyIslandsLookBrightAndFriendly) {
    lj::WindowSettings settings;
    settings.width = 640;
    settings.height = 360;
    settings.hidden = true;
    settings.vsync = false;
    auto window = lj::Window::Create(settings);
    // The renderer takes a reference to the window, so the test has to stop here if there is none.
    ASSERT_NE(window, nullptr);
    lj::GlesRenderer renderer(*window);
    ASSERT_TRUE(renderer.IsReady());
    // Declared before the scene, like the renderer, so both outlive it: the scene is given a
    // pointer to the animation system and is destroyed first.
    lj::AnimationSystem animation;
    lj::Scene scene;
    scene.SetService<lj::AnimationSystem>(&animation);
    scene.AddSystem(animation);
    renderer.Attach(scene);
    const Palette palette;

    lj::SceneObject& sun = scene.CreateObject("Sun");
    sun.GetTransform().SetRotation(lj::Euler(50.0f, -30.0f, 0.0f));
    sun.AddComponent<lj::Light>();
    lj::Sky& sky = scene.CreateObject("Sky").AddComponent<lj::Sky>();
    sky.GetMaterial().SetFloat(lj::Sky::kRotation, 30.0f);
    lj::FogSettings& fog = scene.CreateObject("Fog").AddComponent<lj::FogSettings>();
    // Fog takes the horizon's colour so that distant ledges fade into the sky behind them. From
    // the camera only the two farthest ledge centres, about 25.6 and 27.3 away, lie beyond the
    // start at 25.
    fog.SetColor(sky.HorizonColor());
    fog.SetRange(25.0f, 90.0f);

    Ledge(scene, palette, Vec3(0.0f, 0.0f, 0.0f), 3.0f);
    Ledge(scene, palette, Vec3(4.5f, 1.5f, 5.0f), 2.5f);
    Ledge(scene, palette, Vec3(-4.0f, 2.5f, 7.0f), 2.5f);
    Ledge(scene, palette, Vec3(1.0f, 4.0f, 12.0f), 3.0f);
    Ledge(scene, palette, Vec3(-9.0f, 0.5f, 16.0f), 3.0f);
    Ledge(scene, palette, Vec3(9.0f, 3.0f, 20.0f), 3.0f);
    // The second ledge has its top at 1.5 + 0.6 = 2.1, and half the box is 0.5, so a centre at 2.6
    // makes it stand on the ledge.
    lj::MeshRenderer& box = Shape(scene, "Box", PrimitiveMesh::Cube, Vec3(4.5f, 2.6f, 5.0f), Vec3(1.0f));
    box.GetMaterial().SetMainTexture(palette.wood);
    box.GetTransform().SetRotation(lj::Euler(0.0f, 20.0f, 0.0f));
    for (int i = 0; i < 3; ++i) {
        lj::MeshRenderer& coin = Shape(scene, "Coin", PrimitiveMesh::Cylinder,
                                       Vec3(-4.6f + 0.6f * static_cast<float>(i), 3.6f, 7.0f), Vec3(0.5f, 0.08f, 0.5f));
        // A quarter turn about x stands the flat cylinder on its rim; the second angle turns the
        // coins by 0, 30 and 60 degrees.
        coin.GetTransform().SetRotation(lj::Euler(90.0f, 30.0f * static_cast<float>(i), 0.0f));
        coin.GetMaterial().SetMainTexture(palette.gold);
        coin.GetMaterial().SetGlossiness(0.85f);
    }
    // The feet start 0.7 above the first ledge's top at 0.6, so the character hovers and its
    // shadow falls on the grass.
    lj::SceneObject& player = Character(scene, palette, Vec3(0.2f, 1.3f, 0.2f));

    lj::SceneObject& cameraObject = scene.CreateObject("Main Camera");
    const Vec3 eye(2.5f, 4.5f, -6.5f);
    cameraObject.GetTransform().SetPositionAndRotation(eye, lj::LookRotation(Vec3(0.0f, 2.0f, 6.0f) - eye));
    lj::Camera& camera = cameraObject.AddComponent<lj::Camera>();
    camera.SetMain(true);

    // Let the flames and the trail build up while the character rises a little.
    for (int frame = 0; frame < 30; ++frame) {
        // Moved before the frame is advanced, so each frame works with the new place. It ends near
        // y = 1.88 and z = -0.67, still above the first ledge.
        player.GetTransform().SetPosition(Vec3(0.2f, 1.3f + 0.02f * static_cast<float>(frame), 0.2f - 0.03f * frame));
        scene.AdvanceFrame(1.0f / 60.0f);
    }
    ASSERT_TRUE(renderer.SaveScreenshot("render_showcase.png"));
    const lj::RenderStats& stats = renderer.LastFrameStats();
    // Two flames approach 2 * 36 = 72 live particles; the limit is loose so that small changes to
    // the effect do not break the test.
    EXPECT_GT(stats.particles, 20);
    EXPECT_EQ(stats.blobShadows, 1);

    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(renderer.ReadPixels(rgba, width, height));
    // Uses the size that was read back, not the one asked for, so that the projection matches the
    // picture.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // Projects a world point and turns it into a byte index, rows counted from the top as in
    // viewport coordinates. At 640 by 360 the point (0.5, 0.25) gives row 90, column 320 and index
    // (90 * 640 + 320) * 4 = 231680. The point must be in view, since the index is not clamped.
    auto pixel = [&](const Vec3& inWorld) {
        const Vec3 p = camera.WorldToViewportPoint(inWorld, aspect);
        const size_t i = (static_cast<size_t>(p.y * static_cast<float>(height)) * static_cast<size_t>(width) +
                          static_cast<size_t>(p.x * static_cast<float>(width))) *
                         4u;
        return Vec4(rgba[i], rgba[i + 1], rgba[i + 2], 255.0f) / 255.0f;
    };
    // The middle coin is at x = -4.6 + 0.6 = -4.0; z = 6.95 is just on the camera's side of it.
    const Vec4 coin = pixel(Vec3(-4.0f, 3.6f, 6.95f));
    EXPECT_GT(coin.r, coin.b + 0.25f) << "coins should read as gold";
    // A point on the first ledge's top near its corner, away from the character and its shadow.
    const Vec4 grass = pixel(Vec3(-1.2f, 0.6f, -1.2f));
    EXPECT_GT(grass.g, grass.r) << "ledge tops should read as grass";
}

} // namespace
