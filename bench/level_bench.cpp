// How long one level build takes once the pool holds every ledge a level of that size needs:
// init_spawn() and the physics world catching up with it, which the next step would otherwise
// start with (the ledges' colliders placed anew).
#include "app/Application.h"
#include "core/Log.h"
#include "game/flow/ReferenceManager.h"
#include "game/level/LevelGenerator.h"
#include "game/scene/GameScene.h"
#include "game/scene/Sounds.h"
#include "physics/PhysicsWorld.h"
#include "storage/ProgressStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

void InitSpawn(benchmark::State& ioState) {
    const int level = static_cast<int>(ioState.range(0));
    lj::Log::SetQuiet(true);
    const std::string store =
        (std::filesystem::temp_directory_path() / ("ledgejet-bench-" + std::to_string(::getpid()) + ".db")).string();
    {
        lj::AppOptions options;
        options.headless = true;
        options.storePath = store;
        options.seed = 11;
        lj::Application app(options);
        app.Load(kGameSceneName, BuildGameScene);
        app.AdvanceFrame(lj::Application::kHeadlessFrame);
        lj::ProgressStore::Current().SetInt("LEVEL", level);
        LevelGenerator& generator = *ReferenceManager::Instance()->levelGenerator;
        lj::PhysicsWorld& physics = *app.GetScene().Service<lj::PhysicsWorld>();
        // Warm the pool: a few builds grow every template's collection to its largest size.
        // In play a level is built long after the sounds were made (during the splash): their
        // thread must not share this machine's cores with the measured builds.
        (void)GameSounds().Clip(lj::SoundId::RunMusic)->Pcm();
        // A few frames after each, as in play: the world settles its still shapes between levels.
        for (int i = 0; i < 8; ++i) {
            generator.init_spawn();
            for (int frame = 0; frame < 5; ++frame) app.AdvanceFrame(lj::Application::kHeadlessFrame);
        }
        for (auto _ : ioState) {
            generator.init_spawn();
            physics.SyncTransforms();
            benchmark::DoNotOptimize(generator.ledges.data());
        }
        ioState.counters["ledges"] = static_cast<double>(generator.ledges.size());
    }
    std::filesystem::remove(store);
    std::filesystem::remove(store + "-wal");
    std::filesystem::remove(store + "-shm");
}

} // namespace

BENCHMARK(InitSpawn)->Arg(1)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
