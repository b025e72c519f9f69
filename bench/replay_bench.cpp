// Replays: how many bytes a minute of play costs in a replay file, and how fast a replay plays
// back headless, in seconds of the recorded run per wall-clock second (the launch to the main
// menu included, as `ledgejet --headless --replay FILE` does it). The recorded run is a minute of
// a thumb circling the start pad, the stick moving every frame (the dearest input to keep), then
// a walk off the edge.
//
//   ./build/release/bench/replay_bench
#include "app/Application.h"
#include "core/Log.h"
#include "game/flow/ReferenceManager.h"
#include "game/player/PlayerControllerHandler.h"
#include "game/results/ObjectiveScreenHandler.h"
#include "game/scene/GameScene.h"
#include "game/screens/GameScreen.h"
#include "game/screens/MainMenuHandler.h"
#include "game/screens/UIManager.h"
#include "input/ScriptedInput.h"
#include "render/Camera.h"
#include "replay/ReplayService.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct RecordedRun {
    std::string file;
    double seconds = 0.0;
    uintmax_t bytes = 0;
};

// Plays the run once and keeps its file in a folder of its own.
const RecordedRun& Recording() {
    static const RecordedRun run = [] {
        const fs::path folder = fs::temp_directory_path() / ("ledgejet-replay-bench-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        RecordedRun recorded;
        lj::AppOptions options;
        options.headless = true;
        options.storePath = (folder / "progress.db").string();
        options.recordFolder = (folder / "runs").string();
        options.seed = 5;
        lj::Application app(options);
        lj::ScriptedInput fingers(app.Services().Input());
        app.Load(kGameSceneName, BuildGameScene);
        app.AdvanceSeconds(4.5);
        UIManager& ui = *UIManager::Instance();
        ui.UIScreensReferences.at(GameScreens::MainScreen)->GetComponent<MainMenuHandler>()->OnPlayButton();
        app.AdvanceSeconds(1.0);
        ui.UIScreensReferences.at(GameScreens::ObjectiveScreen)
            ->GetComponent<ObjectiveScreenHandler>()
            ->OnCloseButton();
        const lj::Vec3 pad = app.GetScene().Find("StartPad")->GetTransform().Position();
        const lj::Transform& body = ReferenceManager::Instance()->playerController->GetTransform();
        for (int frame = 0; frame < 60 * 60; ++frame) {
            const float angle = static_cast<float>(frame) * 0.04f;
            lj::Vec3 towards = pad + lj::Vec3(std::cos(angle), 0.0f, std::sin(angle)) * 0.8f - body.Position();
            towards.y = 0.0f;
            float h = 0.0f, v = 0.0f;
            if (const lj::Camera* camera = lj::Camera::Main(app.GetScene()); camera && glm::length(towards) > 0.05f) {
                const lj::Vec3 forward = glm::normalize(camera->GetTransform().Forward() * lj::Vec3(1.0f, 0.0f, 1.0f));
                const lj::Vec3 right = glm::normalize(camera->GetTransform().Right() * lj::Vec3(1.0f, 0.0f, 1.0f));
                towards = glm::normalize(towards) * 0.35f;
                v = glm::dot(towards, forward);
                h = glm::dot(towards, right);
            }
            fingers.SetAxis("Horizontal", h);
            fingers.SetAxis("Vertical", v);
            app.AdvanceSeconds(1.0 / 60.0);
        }
        fingers.SetAxis("Horizontal", 0.0f);
        fingers.SetAxis("Vertical", 1.0f);
        for (int i = 0; i < 60 * 20 && app.Replays().IsRunActive(); ++i) app.AdvanceSeconds(1.0 / 60.0);
        recorded.file = app.Replays().LastSavedPath();
        lj::Replay replay;
        std::string error;
        if (!recorded.file.empty() && lj::LoadReplay(recorded.file, replay, error)) {
            recorded.seconds = replay.header.seconds;
            recorded.bytes = fs::file_size(recorded.file);
        }
        return recorded;
    }();
    return run;
}

void PlayBackHeadless(benchmark::State& ioState) {
    lj::Log::SetQuiet(true);
    const RecordedRun& run = Recording();
    if (run.file.empty()) {
        ioState.SkipWithError("the run was not recorded");
        return;
    }
    for (auto _ : ioState) {
        lj::AppOptions options;
        options.headless = true;
        options.replayPath = run.file;
        lj::Application app(options);
        if (app.Run(kGameSceneName, BuildGameScene) != 0) ioState.SkipWithError("the replay went out of step");
    }
    ioState.counters["run_s_per_wall_s"] =
        benchmark::Counter(run.seconds * static_cast<double>(ioState.iterations()), benchmark::Counter::kIsRate);
    ioState.counters["run_seconds"] = run.seconds;
    ioState.counters["file_bytes"] = static_cast<double>(run.bytes);
    ioState.counters["bytes_per_minute"] = static_cast<double>(run.bytes) * 60.0 / run.seconds;
}

} // namespace

BENCHMARK(PlayBackHeadless)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK_MAIN();
