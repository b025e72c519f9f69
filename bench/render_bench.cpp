// How long the renderer takes for a level's worth of ledges, boxes and coins: gathering the draw
// list alone (headless), and whole GLES frames at 1280x720 under SDL_VIDEODRIVER=offscreen.
#include "core/Log.h"
#include "core/Scene.h"
#include "render/BlobShadow.h"
#include "render/Camera.h"
#include "render/FogSettings.h"
#include "render/GlesRenderer.h"
#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "render/NullRenderer.h"
#include "render/RenderQueue.h"
#include "render/Sky.h"
#include "render/Window.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using lj::Vec3;
using lj::Vec4;

// inLedges ledges on a grid, a box on every third and three coins on every fourth.
void BuildLevel(lj::Scene& ioScene, int inLedges) {
    // Function-local statics make the four textures on the first call and share them with later
    // levels, so repeated benchmark runs don't pay for making them again.
    static const auto rock = lj::Texture::GrassOnRock("Rock");
    static const auto grass = lj::Texture::Grass("Grass");
    static const auto wood = lj::Texture::WoodPlanks("Wood");
    static const auto gold = lj::Texture::Gold("Gold");
    lj::SceneObject& sun = ioScene.CreateObject("Sun");
    sun.GetTransform().SetRotation(lj::Euler(50.0f, -30.0f, 0.0f));
    sun.AddComponent<lj::Light>();
    ioScene.CreateObject("Sky").AddComponent<lj::Sky>();
    ioScene.CreateObject("Fog").AddComponent<lj::FogSettings>();
    for (int i = 0; i < inLedges; ++i) {
        // Ten columns 6 apart, centred on x = 0, with a new row every ten ledges. Ledge 23 lands
        // in column 3, row 2: x = 3 * 6 - 27 = -9, y = (23 % 7) * 1.5 = 3, z = 12.
        const Vec3 at(static_cast<float>(i % 10) * 6.0f - 27.0f, static_cast<float>(i % 7) * 1.5f,
                      static_cast<float>(i / 10) * 6.0f);
        lj::SceneObject& ledge = ioScene.CreateObject("Ledge");
        ledge.GetTransform().SetPosition(at);
        ledge.GetTransform().SetLocalScale(Vec3(3.0f, 1.2f, 3.0f));
        lj::Material& m = ledge.AddComponent<lj::MeshRenderer>().GetMaterial();
        m.SetMainTexture(rock);
        m.SetTopTexture(grass);
        m.SetBoxMapping(true);
        // With the coins below, 200 ledges bring 67 boxes and 150 coins, 417 mesh objects in all;
        // 1000 ledges bring 334 and 750, 2084 in all.
        if (i % 3 == 0) {
            lj::SceneObject& box = ioScene.CreateObject("Box");
            box.GetTransform().SetPosition(at + Vec3(0.0f, 1.1f, 0.0f));
            box.AddComponent<lj::MeshRenderer>().GetMaterial().SetMainTexture(wood);
        }
        if (i % 4 == 0)
            for (int c = 0; c < 3; ++c) {
                lj::SceneObject& coin = ioScene.CreateObject("Coin");
                coin.GetTransform().SetPosition(at + Vec3(static_cast<float>(c) - 1.0f, 1.2f, 0.0f));
                coin.GetTransform().SetLocalScale(Vec3(0.5f, 0.08f, 0.5f));
                // The quarter turn about x swings the coin's thin y axis onto z, so the disc
                // stands on edge.
                coin.GetTransform().SetRotation(lj::Euler(90.0f, 0.0f, 0.0f));
                coin.AddComponent<lj::MeshRenderer>(lj::PrimitiveMesh::Cylinder).GetMaterial().SetMainTexture(gold);
            }
    }
    ioScene.CreateObject("Player").AddComponent<lj::BlobShadow>();
    lj::SceneObject& camera = ioScene.CreateObject("Camera");
    camera.GetTransform().SetPositionAndRotation(Vec3(0.0f, 12.0f, -20.0f), lj::Euler(25.0f, 0.0f, 0.0f));
    // BM_GatherDrawList dereferences Camera::Main without a check, so the level has to mark one.
    camera.AddComponent<lj::Camera>().SetMain(true);
}

void BM_GatherDrawList(benchmark::State& ioState) {
    lj::Scene scene;
    BuildLevel(scene, static_cast<int>(ioState.range(0)));
    lj::RenderQueue queue;
    const lj::Camera& camera = *lj::Camera::Main(scene);
    for (auto _ : ioState) {
        queue.Build(scene, camera, 16.0f / 9.0f);
        benchmark::DoNotOptimize(queue.Items().data());
    }
    ioState.counters["drawn"] = static_cast<double>(queue.Items().size());
}
BENCHMARK(BM_GatherDrawList)->Arg(200)->Arg(1000);

void BM_GlesFrame(benchmark::State& ioState) {
    // The final 0 leaves a driver already set in the environment alone. This has to come before
    // the window is created, as SDL reads the variable when its video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    lj::Log::SetQuiet(true);
    lj::WindowSettings settings;
    settings.hidden = true;
    // With vsync on, the loop could end up timing the display's refresh instead of the renderer.
    settings.vsync = false;
    auto window = lj::Window::Create(settings);
    if (!window) {
        ioState.SkipWithError("no GLES 3 window");
        return;
    }
    // Declared after the window and before the scene, so destruction runs scene, renderer, window,
    // and the renderer's window outlives it.
    lj::GlesRenderer renderer(*window);
    lj::Scene scene;
    renderer.Attach(scene);
    BuildLevel(scene, static_cast<int>(ioState.range(0)));
    // Each iteration is a whole scene frame, so scene updates count in the time along with the
    // drawing; the counters below describe just the last one.
    for (auto _ : ioState) scene.AdvanceFrame(1.0f / 60.0f);
    const lj::RenderStats& stats = renderer.LastFrameStats();
    ioState.counters["drawn"] = stats.objectsDrawn;
    ioState.counters["drawCalls"] = stats.drawCalls;
}
BENCHMARK(BM_GlesFrame)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
