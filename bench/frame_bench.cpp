// Frame time of the real game in a real window (GLES 3 through SDL), at the main menu and in a
// running level, plus launch time to the first frame and peak memory at the main menu, each beside
// the floor the driver sets: a bare window with the same context that only clears, measured first
// in a process of its own (--bare S runs just that, for S seconds, e.g. under a screen probe).
// The menu is measured twice: frame by frame as fast as it draws (its cost), and paced as the game
// paces it (its frame rate and how many cores it keeps busy).
//
// Run it the way a two-core phone would draw, on Mesa's software renderer:
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 ./build/release/bench/frame_bench
// It prints median and 99th percentile frame times for levels 1 and 100 at 1280x720.
// With a folder as its argument it also saves what each measured scene looked like there
// (menu.png, level1.png, level100.png), so a change of speed can be checked against its look.
// --sun-shadows keeps the sun's shadows on and --full-size the world at the window's size, however
// slow frames get (the renderer otherwise gives them up on a device too slow for them, as a phone
// player would want). --draw-every-frame draws a frame that looks as the one on screen again, as
// the game once did (it otherwise keeps that picture, drawing nothing). --menu S goes only as far
// as the menu and shows it paced for S seconds, measuring nothing else (for a profiler).
#include "app/Application.h"
#include "app/EngineServices.h"
#include "app/FramePacer.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "game/flow/GameManager.h"
#include "game/results/ObjectiveScreenHandler.h"
#include "game/scene/GameScene.h"
#include "game/screens/GameScreen.h"
#include "game/screens/MainMenuHandler.h"
#include "game/screens/UIManager.h"
#include "render/GlesRenderer.h"
#include "render/Window.h"
#include "render/gl/GlApi.h"
#include "storage/ProgressStore.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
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
    int overTwoRefreshes; // frames longer than 33 ms, two refreshes of a 60 Hz screen: a visible stutter
    double cpuPerFrame;
    int frames;
    int drawn; // frames drawn; the others kept the picture on screen
    double cpuPerDrawn;
    lj::RenderStats stats; // of the last measured frame
    float worldScale;      // at the end
};

Figures Measure(lj::Application& ioApp, lj::Window& ioWindow, const lj::GlesRenderer& inRenderer, int inFrames) {
    std::vector<double> times;
    times.reserve(static_cast<size_t>(inFrames));
    const double cpuStart = ProcessCpuMs();
    int drawn = 0;
    for (int i = 0; i < inFrames; ++i) {
        const auto start = Clock::now();
        ioWindow.PumpEvents();
        ioApp.AdvanceFrame(lj::Application::kHeadlessFrame);
        if (!inRenderer.PictureKept()) {
            ioWindow.SwapBuffers();
            ++drawn;
        }
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    const double cpu = ProcessCpuMs() - cpuStart;
    return {times[times.size() / 2],
            times[std::min(times.size() - 1, times.size() * 99 / 100)],
            times.back(),
            static_cast<int>(std::count_if(times.begin(), times.end(), [](double inMs) { return inMs > 33.0; })),
            cpu / static_cast<double>(inFrames),
            inFrames,
            drawn,
            cpu / static_cast<double>(std::max(drawn, 1)),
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
    std::printf("%-11s 1280x720: median %.2f ms, p99 %.2f ms, processor %.1f ms a frame, %.1f ms a drawn frame (%d of "
                "%d drawn; %d draw calls, %d objects drawn, %d culled, %d canvas quads, sun shadows %s, world at "
                "%.0f%% size)\n",
                inWhat, inFigures.median, inFigures.p99, inFigures.cpuPerFrame, inFigures.cpuPerDrawn, inFigures.drawn,
                inFigures.frames, s.drawCalls, s.objectsDrawn, s.objectsCulled, s.canvasQuads,
                s.sunShadows ? "on" : "off", inFigures.worldScale * 100.0f);
}

// The menu as the game shows it: paced to a 60 Hz display, on the real clock, for inSeconds.
struct Paced {
    double fps;
    double drawnFps; // frames drawn a second, the others keeping the picture on screen
    double cores;    // processor time of the whole process over wall time
};

Paced MeasurePaced(lj::Application& ioApp, lj::Window& ioWindow, lj::GlesRenderer& ioRenderer, double inSeconds) {
    lj::RealClock clock;
    lj::FramePacer pacer(clock, 60.0);
    const double cpuStart = ProcessCpuMs();
    int frames = 0;
    int drawn = 0;
    while (clock.Now() < inSeconds) {
        ioWindow.PumpEvents();
        ioApp.AdvanceFrame(lj::Application::kHeadlessFrame);
        if (!ioRenderer.PictureKept()) {
            ioWindow.SwapBuffers();
            ++drawn;
        }
        ioRenderer.NoteIdleTime(pacer.FrameEnded());
        ++frames;
    }
    const double wall = clock.Now();
    return {frames / wall, drawn / wall, (ProcessCpuMs() - cpuStart) / (wall * 1000.0)};
}

// The measured window: 1280x720, the swap waiting for nothing.
std::unique_ptr<lj::Window> OpenWindow() {
    lj::WindowSettings settings;
    settings.width = 1280;
    settings.height = 720;
    settings.vsync = false;
    return lj::Window::Create(settings);
}

// The floor: a window with the game's context that only clears, for inSeconds (or 300 frames),
// uncapped. Prints one line of figures.
int RunBareWindow(double inSeconds) {
    const auto launch = Clock::now();
    lj::Log::SetQuiet(true);
    auto window = OpenWindow();
    if (!window) return 1;
    const double cpuStart = ProcessCpuMs();
    double firstFrameMs = -1.0;
    long frames = 0;
    const auto start = Clock::now();
    while (window->PumpEvents() && (MsSince(start) < inSeconds * 1000.0 || (inSeconds <= 0 && frames < 300))) {
        lj::gl.ClearColor(0.2f, 0.3f, 0.5f, 1.0f);
        lj::gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Offscreen a swap hands nothing to the driver: the frame is finished here, as a shown one is.
        lj::gl.Finish();
        window->SwapBuffers();
        if (firstFrameMs < 0.0) firstFrameMs = MsSince(launch);
        ++frames;
    }
    const double wallMs = MsSince(start);
    std::printf("bare window: first frame %.1f ms, peak memory %.1f MB, %.0f fps, processor %.2f ms a frame\n",
                firstFrameMs, static_cast<double>(StatusKiB("VmHWM")) / 1024.0, frames / (wallMs / 1000.0),
                (ProcessCpuMs() - cpuStart) / static_cast<double>(frames));
    return 0;
}

// Runs this program again as a bare window and returns its figures line, empty when it failed.
std::string MeasureFloor() {
    const std::string command = "\"/proc/" + std::to_string(::getpid()) + "/exe\" --bare 0";
    std::string line;
    if (FILE* child = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, child) != nullptr) line += buffer;
        ::pclose(child);
    }
    return line;
}

// The peak memory of a bare window's line, in MB; negative when it cannot be read.
double FloorPeakMB(const std::string& inLine) {
    const size_t at = inLine.find("peak memory ");
    return at == std::string::npos ? -1.0 : std::atof(inLine.c_str() + at + 12);
}

// One more frame, saved before it is shown.
void Shoot(lj::Application& ioApp, lj::Window& ioWindow, lj::GlesRenderer& ioRenderer, const std::string& inFolder,
           const char* inName) {
    if (inFolder.empty()) return;
    ioRenderer.DrawNextFrame();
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
    bool drawEveryFrame = false;
    double menuOnlySeconds = 0.0;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--bare" && i + 1 < argc) return RunBareWindow(std::atof(argv[i + 1]));
        if (std::string(argv[i]) == "--menu" && i + 1 < argc) {
            menuOnlySeconds = std::max(0.1, std::atof(argv[++i]));
            continue;
        }
        if (std::string(argv[i]) == "--sun-shadows")
            keepSunShadows = true;
        else if (std::string(argv[i]) == "--full-size")
            keepFullSize = true;
        else if (std::string(argv[i]) == "--draw-every-frame")
            drawEveryFrame = true;
        else
            shots = argv[i];
    }
    const std::string floorLine = menuOnlySeconds > 0.0 ? std::string() : MeasureFloor();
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
        auto window = OpenWindow();
        if (!window) return 1;
        const double windowMs = MsSince(launch);
        lj::GlesRendererSettings rendering;
        rendering.adaptiveShadows = !keepSunShadows;
        rendering.adaptiveResolution = !keepFullSize;
        rendering.keepStillFrames = !drawEveryFrame;
        rendering.stillFrameSeconds = drawEveryFrame ? 0.0 : 1.0 / 20.0; // as the game
        lj::GlesRenderer renderer(*window, rendering);
        if (!renderer.IsReady()) return 1;
        renderer.Attach(app.GetScene());
        const double rendererMs = MsSince(launch);
        app.Load(kGameSceneName, BuildGameScene);
        const double sceneMs = MsSince(launch);
        Measure(app, *window, renderer, 1);
        const double firstFrameMs = MsSince(launch);
        // As the game does: the sound device opens once the first frame is shown.
        app.Services().OpenSound();
        const double soundMs = MsSince(launch) - firstFrameMs;

        // The splash hands over to the menu after 4 s of game time.
        const Figures splash = Measure(app, *window, renderer, 60 * 5);
        if (menuOnlySeconds > 0.0) {
            const Paced shown = MeasurePaced(app, *window, renderer, menuOnlySeconds);
            std::printf("main menu, paced as the game for %.1f s: %.0f fps, %.0f of them drawn, %.2f cores busy "
                        "(%.1f ms of processor a frame, %.1f ms a drawn frame)\n",
                        menuOnlySeconds, shown.fps, shown.drawnFps, shown.cores, shown.cores * 1000.0 / shown.fps,
                        shown.cores * 1000.0 / std::max(shown.drawnFps, 1.0));
            std::printf("peak memory at the main menu: %.1f MB\n", static_cast<double>(StatusKiB("VmHWM")) / 1024.0);
            std::printf("launch to first frame: %.1f ms\n", firstFrameMs);
        } else {
            const Figures menu = Measure(app, *window, renderer, 120);
            const Paced paced = MeasurePaced(app, *window, renderer, 3.0);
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

            std::printf(
                "launch to first frame: %.1f ms (services and store %.1f, window %.1f, renderer %.1f, scene %.1f, "
                "first frame %.1f)\n",
                firstFrameMs, appMs, windowMs - appMs, rendererMs - windowMs, sceneMs - rendererMs,
                firstFrameMs - sceneMs);
            std::printf("sound device opened after the first frame in %.1f ms\n", soundMs);
            if (!floorLine.empty()) std::printf("%s", floorLine.c_str());
            std::printf("peak memory at the main menu: %.1f MB (resident there: %.1f MB, of which private %.1f MB and "
                        "mapped files %.1f MB)\n",
                        static_cast<double>(menuPeakKiB) / 1024.0, static_cast<double>(menuNowKiB) / 1024.0,
                        static_cast<double>(menuAnonKiB) / 1024.0, static_cast<double>(menuFileKiB) / 1024.0);
            if (const double floorMB = FloorPeakMB(floorLine); floorMB > 0.0)
                std::printf("peak memory above the bare window's: %.1f MB\n",
                            static_cast<double>(menuPeakKiB) / 1024.0 - floorMB);
            std::printf("splash into the menu: median %.2f ms, longest frame %.1f ms, %d frames over 33 ms\n",
                        splash.median, splash.longest, splash.overTwoRefreshes);
            Report("main menu", menu);
            std::printf("main menu, paced as the game: %.0f fps, %.0f of them drawn, %.2f cores busy\n", paced.fps,
                        paced.drawnFps, paced.cores);
            Report("level 1", level1);
            Report("level 100", level100);
        }
    }
    std::filesystem::remove(store);
    std::filesystem::remove(store + "-wal");
    std::filesystem::remove(store + "-shm");
    return exitCode;
}
