// Frame time of the real game in a real window (GLES 3 through SDL), at the main menu and in a
// running level, plus launch time to the first frame and peak memory at the main menu.
//
// Run it the way a two-core phone would draw, on Mesa's software renderer:
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 ./build/release/bench/frame_bench
// It prints median and 99th percentile frame times for levels 1 and 100 at 1280x720.
// With a folder as its argument it also saves what each measured scene looked like there
// (menu.png, level1.png, level100.png), so a change of speed can be checked against its look.
// --sun-shadows keeps the sun's shadows on and --full-size the world at the window's size, however
// slow frames get (the renderer otherwise gives them up on a device too slow for them, as a phone
// player would want).
#include "app/Application.h"
#include "core/Log.h"
#include "game/flow/GameManager.h"
#include "game/results/ObjectiveScreenHandler.h"
#include "game/scene/GameScene.h"
#include "game/screens/GameScreen.h"
#include "game/screens/MainMenuHandler.h"
#include "game/screens/UIManager.h"
#include "render/GlesRenderer.h"
#include "render/Window.h"
#include "storage/ProgressStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point inStart) {
    return std::chrono::duration<double, std::milli>(Clock::now() - inStart).count();
}

// A line of /proc/self/status in KiB: "VmHWM" is the peak resident memory so far, "VmRSS" now.
long StatusKiB(const char* inField) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string field = std::string(inField) + ":";
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
    return -1;
}

// Processor time of the whole process (the game and the rasteriser's threads), in ms: steadier
// than the wall clock on a machine that is busy with other work.
double ProcessCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Figures {
    double median, p99, longest;
    double cpuPerFrame;
    lj::RenderStats stats; // of the last measured frame
    float worldScale;      // at the end
};

Figures Measure(lj::Application& ioApp, lj::Window& ioWindow, const lj::GlesRenderer& inRenderer, int inFrames) {
    std::vector<double> times;
    times.reserve(static_cast<size_t>(inFrames));
    const double cpuStart = ProcessCpuMs();
    for (int i = 0; i < inFrames; ++i) {
        const auto start = Clock::now();
        ioWindow.PumpEvents();
        ioApp.AdvanceFrame(lj::Application::kHeadlessFrame);
        ioWindow.SwapBuffers();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    const double cpuPerFrame = (ProcessCpuMs() - cpuStart) / static_cast<double>(inFrames);
    return {times[times.size() / 2],
            times[std::min(times.size() - 1, times.size() * 99 / 100)],
            times.back(),
            cpuPerFrame,
            inRenderer.LastFrameStats(),
            inRenderer.WorldScale()};
}

// From the main menu into a running level of the given number, as the buttons do it.
void StartLevel(lj::Application& ioApp, lj::Window& ioWindow, const lj::GlesRenderer& inRenderer, int inLevel) {
    lj::ProgressStore::Current().SetInt("LEVEL", inLevel);
    lj::ProgressStore::Current().SetInt("COIN_CONSUMED", 0);
    UIManager& ui = *UIManager::Instance();
    if (!GameManager::Instance()->IsGameRunning)
        ui.UIScreensReferences.at(GameScreens::MainScreen)->GetComponent<MainMenuHandler>()->OnPlayButton();
    Measure(ioApp, ioWindow, inRenderer, 2);
    ui.UIScreensReferences.at(GameScreens::ObjectiveScreen)->GetComponent<ObjectiveScreenHandler>()->OnCloseButton();
    Measure(ioApp, ioWindow, inRenderer, 90); // let the character land and the camera settle
}

void Report(const char* inWhat, const Figures& inFigures) {
    const lj::RenderStats& s = inFigures.stats;
    std::printf("%-11s 1280x720: median %.2f ms, p99 %.2f ms, processor %.1f ms a frame (%d draw calls, %d objects "
                "drawn, %d culled, %d canvas quads, sun shadows %s, world at %.0f%% size)\n",
                inWhat, inFigures.median, inFigures.p99, inFigures.cpuPerFrame, s.drawCalls, s.objectsDrawn,
                s.objectsCulled, s.canvasQuads, s.sunShadows ? "on" : "off", inFigures.worldScale * 100.0f);
}

// One more frame, saved before it is shown.
void Shoot(lj::Application& ioApp, lj::Window& ioWindow, lj::GlesRenderer& ioRenderer, const std::string& inFolder,
           const char* inName) {
    if (inFolder.empty()) return;
    ioWindow.PumpEvents();
    ioApp.AdvanceFrame(lj::Application::kHeadlessFrame);
    ioRenderer.SaveScreenshot((std::filesystem::path(inFolder) / inName).string());
    ioWindow.SwapBuffers();
}

} // namespace

int main(int argc, char** argv) {
    std::string shots;
    bool keepSunShadows = false;
    bool keepFullSize = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--sun-shadows")
            keepSunShadows = true;
        else if (std::string(argv[i]) == "--full-size")
            keepFullSize = true;
        else
            shots = argv[i];
    }
    const auto launch = Clock::now();
    lj::Log::SetQuiet(true);
    const std::string store =
        (std::filesystem::temp_directory_path() / ("ledgejet-frames-" + std::to_string(::getpid()) + ".db")).string();
    int exitCode = 0;
    {
        lj::AppOptions options;
        options.storePath = store;
        options.seed = 5;
        lj::Application app(options);
        const double appMs = MsSince(launch);
        lj::WindowSettings settings;
        settings.width = 1280;
        settings.height = 720;
        settings.vsync = false;
        auto window = lj::Window::Create(settings);
        if (!window) return 1;
        const double windowMs = MsSince(launch);
        lj::GlesRendererSettings rendering;
        rendering.adaptiveShadows = !keepSunShadows;
        rendering.adaptiveResolution = !keepFullSize;
        lj::GlesRenderer renderer(*window, rendering);
        if (!renderer.IsReady()) return 1;
        renderer.Attach(app.GetScene());
        const double rendererMs = MsSince(launch);
        app.Load(kGameSceneName, BuildGameScene);
        const double sceneMs = MsSince(launch);
        Measure(app, *window, renderer, 1);
        const double firstFrameMs = MsSince(launch);

        // The splash hands over to the menu after 4 s of game time.
        const Figures splash = Measure(app, *window, renderer, 60 * 5);
        const Figures menu = Measure(app, *window, renderer, 120);
        const long menuPeakKiB = StatusKiB("VmHWM");
        const long menuNowKiB = StatusKiB("VmRSS");
        // What that resident memory is: the process's own (heap, driver buffers) or pages of mapped
        // files, mostly the GL driver's and its compiler's code, shared with every process using them.
        const long menuAnonKiB = StatusKiB("RssAnon");
        const long menuFileKiB = StatusKiB("RssFile");
        Shoot(app, *window, renderer, shots, "menu.png");

        StartLevel(app, *window, renderer, 1);
        const Figures level1 = Measure(app, *window, renderer, 300);
        Shoot(app, *window, renderer, shots, "level1.png");
        // Home, then level 100.
        GameManager::Instance()->GoToMainMenu();
        GameManager::Instance()->IsGameRunning = false;
        Measure(app, *window, renderer, 5);
        StartLevel(app, *window, renderer, 100);
        const Figures level100 = Measure(app, *window, renderer, 300);
        Shoot(app, *window, renderer, shots, "level100.png");

        std::printf("launch to first frame: %.1f ms (services and store %.1f, window %.1f, renderer %.1f, scene %.1f, "
                    "first frame %.1f)\n",
                    firstFrameMs, appMs, windowMs - appMs, rendererMs - windowMs, sceneMs - rendererMs,
                    firstFrameMs - sceneMs);
        std::printf("peak memory at the main menu: %.1f MB (resident there: %.1f MB, of which private %.1f MB and "
                    "mapped files %.1f MB)\n",
                    static_cast<double>(menuPeakKiB) / 1024.0, static_cast<double>(menuNowKiB) / 1024.0,
                    static_cast<double>(menuAnonKiB) / 1024.0, static_cast<double>(menuFileKiB) / 1024.0);
        std::printf("splash into the menu: median %.2f ms, longest frame %.1f ms\n", splash.median, splash.longest);
        Report("main menu", menu);
        Report("level 1", level1);
        Report("level 100", level100);
    }
    std::filesystem::remove(store);
    std::filesystem::remove(store + "-wal");
    std::filesystem::remove(store + "-shm");
    return exitCode;
}
