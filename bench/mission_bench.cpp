// A running mission, headless: how many seconds of game time one wall-clock second simulates at
// levels 1 and 100, and how many heap allocations a frame makes once the level runs (it must be
// none). The character runs small circles on its start pad the whole time, so the motor, root
// motion, contacts, camera and sounds all work as in play.
//
//   ./build/release/bench/mission_bench
#include "app/Application.h"
#include "audio/SilentAudioBackend.h"
#include "core/Log.h"
#include "game/flow/GameManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/player/PlayerControllerHandler.h"
#include "game/results/ObjectiveScreenHandler.h"
#include "game/scene/GameScene.h"
#include "game/screens/GameScreen.h"
#include "game/screens/MainMenuHandler.h"
#include "game/screens/UIManager.h"
#include "input/ScriptedInput.h"
#include "render/Camera.h"
#include "storage/ProgressStore.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <unistd.h>

// --- every heap allocation of the program, counted ---

namespace {
std::atomic<long> s_allocations{0};

void* Allocate(std::size_t inSize) {
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(inSize != 0 ? inSize : 1)) return block;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t inSize, std::align_val_t inAlign) {
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(inAlign);
    const std::size_t size = (inSize + align - 1) / align * align;
    if (void* block = std::aligned_alloc(align, size != 0 ? size : align)) return block;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t inSize) { return Allocate(inSize); }
void* operator new[](std::size_t inSize) { return Allocate(inSize); }
void* operator new(std::size_t inSize, const std::nothrow_t&) noexcept {
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(inSize != 0 ? inSize : 1);
}
void* operator new[](std::size_t inSize, const std::nothrow_t&) noexcept {
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(inSize != 0 ? inSize : 1);
}
void* operator new(std::size_t inSize, std::align_val_t inAlign) { return AllocateAligned(inSize, inAlign); }
void* operator new[](std::size_t inSize, std::align_val_t inAlign) { return AllocateAligned(inSize, inAlign); }
void operator delete(void* inBlock) noexcept { std::free(inBlock); }
void operator delete[](void* inBlock) noexcept { std::free(inBlock); }
void operator delete(void* inBlock, std::size_t) noexcept { std::free(inBlock); }
void operator delete[](void* inBlock, std::size_t) noexcept { std::free(inBlock); }
void operator delete(void* inBlock, std::align_val_t) noexcept { std::free(inBlock); }
void operator delete[](void* inBlock, std::align_val_t) noexcept { std::free(inBlock); }
void operator delete(void* inBlock, std::size_t, std::align_val_t) noexcept { std::free(inBlock); }
void operator delete[](void* inBlock, std::size_t, std::align_val_t) noexcept { std::free(inBlock); }

namespace {

constexpr int kFramesPerSecond = 60;

// The game on a store of its own, a level running, the player's thumb on the stick.
class Mission {
public:
    explicit Mission(int inLevel)
        : m_store((std::filesystem::temp_directory_path() /
                   ("ledgejet-mission-bench-" + std::to_string(::getpid()) + "-" + std::to_string(inLevel) + ".db"))
                      .string()) {
        lj::AppOptions options;
        options.headless = true;
        options.storePath = m_store;
        options.seed = 5;
        m_app = std::make_unique<lj::Application>(options);
        m_fingers = std::make_unique<lj::ScriptedInput>(m_app->Services().Input());
        m_app->Load(kGameSceneName, BuildGameScene);
        m_app->AdvanceSeconds(4.5); // past the splash, to the main menu
        m_pad = m_app->GetScene().Find("StartPad")->GetTransform().Position();
        lj::ProgressStore::Current().SetInt("LEVEL", inLevel);
        lj::ProgressStore::Current().SetInt("DISPLAY_LEVEL", inLevel);
        lj::ProgressStore::Current().SetInt("COIN_CONSUMED", 0);
        UIManager& ui = *UIManager::Instance();
        ui.UIScreensReferences.at(GameScreens::MainScreen)->GetComponent<MainMenuHandler>()->OnPlayButton();
        m_app->AdvanceFrame(lj::Application::kHeadlessFrame);
        ui.UIScreensReferences.at(GameScreens::ObjectiveScreen)
            ->GetComponent<ObjectiveScreenHandler>()
            ->OnCloseButton();
        // Every buffer grows to what the level needs: the sounds' voices, contacts, trail, particles.
        Play(5 * kFramesPerSecond);
    }

    ~Mission() {
        m_fingers.reset();
        m_app.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(m_store + suffix);
    }

    // Frames of play: a slow run after a point that circles the middle of the start pad, the
    // stick pushed the way the camera sees it, as a thumb would.
    void Play(int inFrames) {
        const lj::Transform& body = ReferenceManager::Instance()->playerController->GetTransform();
        for (int i = 0; i < inFrames; ++i) {
            const float angle = static_cast<float>(m_frame++) * 0.04f;
            const lj::Vec3 chase = m_pad + lj::Vec3(std::cos(angle), 0.0f, std::sin(angle)) * 0.8f;
            lj::Vec3 towards = chase - body.Position();
            towards.y = 0.0f;
            float h = 0.0f;
            float v = 0.0f;
            if (const lj::Camera* camera = lj::Camera::Main(m_app->GetScene());
                camera && glm::length(towards) > 0.05f) {
                const lj::Vec3 forward = glm::normalize(camera->GetTransform().Forward() * lj::Vec3(1.0f, 0.0f, 1.0f));
                const lj::Vec3 right = glm::normalize(camera->GetTransform().Right() * lj::Vec3(1.0f, 0.0f, 1.0f));
                towards = glm::normalize(towards) * 0.35f;
                v = glm::dot(towards, forward);
                h = glm::dot(towards, right);
            }
            m_fingers->SetAxis("Horizontal", h);
            m_fingers->SetAxis("Vertical", v);
            m_app->AdvanceFrame(lj::Application::kHeadlessFrame);
        }
    }

    bool Running() const { return GameManager::Instance()->IsGameRunning; }
    // What the silent backend remembers of every sound grows without end; a test of the game
    // reads it, a long run forgets it between measurements.
    void ForgetSounds() { m_app->Services().SilentSound()->ClearRecords(); }

private:
    std::string m_store;
    std::unique_ptr<lj::Application> m_app;
    std::unique_ptr<lj::ScriptedInput> m_fingers;
    long m_frame = 0;
    lj::Vec3 m_pad{0.0f};
};

void RunningMission(benchmark::State& ioState) {
    lj::Log::SetQuiet(true);
    const int64_t level = ioState.range(0);
    // The generator's grid holds the game's levels and no more: a level past them is refused here
    // rather than built outside the grid.
    const int32_t highest = SceneLevelTuning().Max_Rank;
    if (level < 1 || level > highest) {
        ioState.SkipWithError(("level " + std::to_string(level) + " is outside the game's levels 1.." +
                               std::to_string(highest) + " (Max_Rank)")
                                  .c_str());
        for (auto _ : ioState) {
        }
        return;
    }
    Mission mission(static_cast<int>(level));
    long allocations = 0;
    long frames = 0;
    // Game seconds per second on the wall clock, the pauses left out. Google Benchmark would divide
    // a rate by processor time, which leaves out every wait (the store's writes, a busy machine).
    std::chrono::steady_clock::duration played{};
    for (auto _ : ioState) {
        // One second of game time per iteration.
        const long before = s_allocations.load(std::memory_order_relaxed);
        const auto start = std::chrono::steady_clock::now();
        mission.Play(kFramesPerSecond);
        played += std::chrono::steady_clock::now() - start;
        allocations += s_allocations.load(std::memory_order_relaxed) - before;
        frames += kFramesPerSecond;
        ioState.PauseTiming();
        mission.ForgetSounds();
        ioState.ResumeTiming();
    }
    if (!mission.Running()) ioState.SkipWithError("the mission stopped running during the measurement");
    const double wallSeconds = std::chrono::duration<double>(played).count();
    ioState.counters["game_s_per_wall_s"] =
        wallSeconds > 0.0 ? static_cast<double>(ioState.iterations()) / wallSeconds : 0.0;
    ioState.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

} // namespace

BENCHMARK(RunningMission)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK_MAIN();
