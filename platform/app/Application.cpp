#include "Application.h"

#include "FramePacer.h"
#include "SdlInputBridge.h"

#include "core/Log.h"
#include "core/Random.h"
#include "localization/Localization.h"
#include "render/GlesRenderer.h"
#include "render/NullRenderer.h"
#include "render/Window.h"
#include "replay/ReplayService.h"
#include "storage/SqliteStore.h"
#include "ui/UiSystem.h"

#ifdef __EMSCRIPTEN__
#include "web/BrowserLoop.h"
#include "web/BrowserStorage.h"
#endif

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

namespace lj {

namespace {

// The refresh of the display the window is on, in frames a second; 0 when the system does not say.
double DisplayRefreshHz(SDL_Window* inWindow) {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(inWindow, &mode) != 0) return 0.0;
    return static_cast<double>(mode.refresh_rate);
}

} // namespace

std::string Application::DefaultStorePath() {
#ifdef __EMSCRIPTEN__
    // A browser has no per-user folder: the page keeps one for the game.
    return BrowserStorePath();
#else
    char* folder = SDL_GetPrefPath("Ledgejet", "Ledgejet");
    if (folder == nullptr) {
        Log::Warning("no per-user data folder ({}); keeping progress in the current folder", SDL_GetError());
        return "ledgejet-progress.db";
    }
    std::string path = std::string(folder) + "progress.db";
    SDL_free(folder);
    return path;
#endif
}

Application::Application(const AppOptions& inOptions) : m_options(inOptions) {
#if defined(__GLIBC__)
    // A big block (a clip being made, a texture being painted, a shader compiler's tables) is
    // mapped on its own and goes back to the system when freed. By default the allocator raises
    // that bar after each such free, so later ones land in the heap and stay resident there once
    // freed: megabytes of start-up scratch the menu would hold. No frame allocates, so no frame
    // pays for the mapping.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    const bool playing = !m_options.replayPath.empty();
    // Every launch seeds the generator before anything draws from it (the sounds are synthesised
    // as the services start, the level grid as the scene is built), so that a playback can start
    // from the same draws as its recording: it takes the recording's launch seed.
    uint32_t launchSeed = m_options.seed ? *m_options.seed : std::random_device{}();
    if (playing) {
        Replay recorded;
        std::string ignored; // a file that cannot be read is refused, with its reason, below
        if (LoadReplay(m_options.replayPath, recorded, ignored)) launchSeed = recorded.header.launchSeed;
    }
    Random::Seed(launchSeed);
    const std::string storePath = m_options.storePath.empty() ? DefaultStorePath() : m_options.storePath;
    // A playback sets the recorded run's values in a store of its own: the player's stays as it was.
    m_store = SqliteStore::Open(playing ? ":memory:" : storePath);
    ProgressStore::SetCurrent(m_store.get());
    m_scene = std::make_unique<Scene>();
    m_scene->SetService<Application>(this);
    m_services =
        std::make_unique<EngineServices>(*m_scene, m_options.headless, !m_options.headless || m_options.soundDevice);
    m_scene->SetService<AwayState>(&m_away);

    m_replays = std::make_unique<ReplayService>(*m_scene, m_services->Input(), m_services->Ui(), LEDGEJET_VERSION);
    m_scene->SetService<ReplayService>(m_replays.get());
    m_scene->AddSystem(*m_replays);
    m_replays->SetLaunchSeed(launchSeed);
    m_replays->SetKeptFolder((std::filesystem::path(storePath).parent_path() / "replays").string());
    m_replays->SetRecordFolder(m_options.recordFolder);
    m_replays->SetWatchHandler([this](const std::string& inPath) {
        AppOptions watch = m_options;
        watch.replayPath = inPath;
        watch.returnToGame = true;
        watch.playbackLanguage = m_store->GetText(Localization::kStoreKey, "");
        watch.seconds = -1.0;
        Relaunch(watch);
    });
    m_replays->SetWindowHandlers([this] { Relaunch(m_options); },
                                 [this] {
                                     if (!m_options.returnToGame) {
                                         Quit();
                                         return;
                                     }
                                     AppOptions game = m_options;
                                     game.replayPath.clear();
                                     game.returnToGame = false;
                                     Relaunch(game);
                                 });
    if (playing) {
        m_replays->LoadPlayback(m_options.replayPath);
        if (!m_options.playbackLanguage.empty()) m_store->SetText(Localization::kStoreKey, m_options.playbackLanguage);
    }
}

Application::~Application() {
    Stop();
    // The scene goes first: its components may still talk to the services and the store.
    m_scene.reset();
    // The replay service taps the input kit, which goes with the services.
    m_replays.reset();
    m_services.reset();
    m_store->Flush();
    ProgressStore::SetCurrent(nullptr);
    m_store.reset();
}

void Application::Relaunch(const AppOptions& inOptions) {
    m_relaunch = inOptions;
    m_quitRequested = true;
}

std::optional<AppOptions> Application::TakeRelaunch() {
    std::optional<AppOptions> next = std::move(m_relaunch);
    m_relaunch.reset();
    return next;
}

bool Application::Playing() const { return m_replays->GetMode() == ReplayService::Mode::Playing; }

float Application::NextStep(float inElapsed) { return m_replays->FrameStep(inElapsed); }

bool Application::PlaybackOver() const {
    return m_replays->PlaybackFinished() && (m_options.headless || m_options.seconds >= 0);
}

void Application::Load(const std::string& inSceneName, Scene::SceneBuilder inBuilder) {
    // Before the scene, so its labels come up in that language (the localization service reads
    // its stored choice when it is created).
    if (!m_options.language.empty()) m_store->SetText(Localization::kStoreKey, m_options.language);
    UiSystem& ui = m_services->Ui();
    if (m_options.safeInsets) {
        const auto& insets = *m_options.safeInsets;
        ui.SetSafeInsets(Vec4(insets[0], insets[1], insets[2], insets[3]));
    }
    if (m_options.dpi > 0.0f) ui.SetDisplayDpi(m_options.dpi);
    m_scene->RegisterSceneBuilder(inSceneName, std::move(inBuilder));
    m_scene->LoadScene(inSceneName);
}

// The one place the loop's frames go through: away time stands still, then the replay service
// keeps (or hands back) the step.
void Application::AdvanceFrame(float inDeltaTime) { m_scene->AdvanceFrame(NextStep(m_away.GameSeconds(inDeltaTime))); }

void Application::AdvanceSeconds(double inSeconds) {
    const double end = m_scene->Time().time + inSeconds - 1e-9;
    while (m_scene->Time().time < end && !m_quitRequested && !m_away.IsAway()) AdvanceFrame(kHeadlessFrame);
}

bool Application::TimeIsUp() const {
    return m_options.seconds >= 0 && m_scene->Time().time >= m_options.seconds - 1e-9;
}

// Everything a windowed loop needs between frames.
struct Application::WindowedLoop {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlesRenderer> renderer;
    std::unique_ptr<SdlInputBridge> input;
    // A screenshot run steps game time exactly like a headless run, so --at S means S seconds of
    // play whatever the machine's speed; a played game follows the real clock.
    bool screenshotRun = false;
    bool shotTaken = false;
    RealClock clock;
    double last = 0.0;
    // No faster than the display shows frames, where the swap does not wait for it.
    std::unique_ptr<FramePacer> pacer;
    bool soundOpened = false;
};

int Application::Run(const std::string& inSceneName, Scene::SceneBuilder inBuilder) {
    // A refused replay has said why in the log.
    if (!m_options.replayPath.empty() && !Playing()) return 1;
    const bool started = Start(inSceneName, std::move(inBuilder));
#ifdef __EMSCRIPTEN__
    // Even a failed start goes to the page's frames: the first one ends the loop and tells the page.
    HandLoopToBrowser(*this);
#endif
    if (!started) return Stop();
    while (RunFrame()) {
        // Nothing to show while away: give the processor back instead of spinning.
        if (m_away.IsAway() && m_pausedFrameDrawn) SDL_Delay(50);
    }
    return Stop();
}

bool Application::Start(const std::string& inSceneName, Scene::SceneBuilder inBuilder) {
    m_started = true;
    if (m_options.headless) {
        m_headlessRenderer = std::make_unique<NullRenderer>(m_options.width, m_options.height);
        m_headlessRenderer->Attach(*m_scene);
        m_services->Ui().SetScreenSize(Vec2(static_cast<float>(m_options.width), static_cast<float>(m_options.height)));
        if (!m_options.screenshotPath.empty())
            Log::Warning("--screenshot needs a window; no picture in a headless run");
    } else if (!StartWindowed()) {
        // The window and its context must exist before the scene is built, so that the renderer
        // takes part in the very first frame; without them there is nothing to run.
        m_windowed.reset();
        m_loopOver = true;
        m_exitCode = 1;
        return false;
    }
    Load(inSceneName, std::move(inBuilder));
    if (m_windowed) m_windowed->last = m_windowed->clock.Now();
    return true;
}

bool Application::StartWindowed() {
    m_windowed = std::make_unique<WindowedLoop>();
    WindowedLoop& loop = *m_windowed;
    WindowSettings settings;
    settings.width = m_options.width;
    settings.height = m_options.height;
    loop.screenshotRun = !m_options.screenshotPath.empty();
    loop.window = Window::Create(settings);
    if (!loop.window) {
        Log::Warning("no window could be opened ({}); try --headless", SDL_GetError());
        return false;
    }
    GlesRendererSettings rendering;
    // A picture taken for the record shows the world at full size, however slow this machine is.
    rendering.adaptiveResolution = !loop.screenshotRun;
    // A still screen is not drawn again; a picture run draws every frame it shows.
    rendering.keepStillFrames = !loop.screenshotRun;
    // A still screen's idle motion (the menu's breathing character, its turning sky) is drawn at
    // most 20 times a second: a menu then keeps a phone's processor mostly idle.
    rendering.stillFrameSeconds = 1.0 / 20.0;
    loop.renderer = std::make_unique<GlesRenderer>(*loop.window, rendering);
    if (!loop.renderer->IsReady()) {
        Log::Warning("the OpenGL ES 3 renderer could not start; try --headless");
        return false;
    }
    loop.renderer->Attach(*m_scene);
    loop.pacer = std::make_unique<FramePacer>(loop.clock, DisplayRefreshHz(loop.window->Handle()));
    Window& window = *loop.window;
    UiSystem& ui = m_services->Ui();
    auto applySize = [&window, &ui] {
        ui.SetScreenSize(Vec2(static_cast<float>(window.DrawableWidth()), static_cast<float>(window.DrawableHeight())));
    };
    applySize();
    // The density decides how big a finger-sized control must be drawn.
    if (m_options.dpi <= 0.0f) {
        float diagonal = 0.0f;
        const int display = SDL_GetWindowDisplayIndex(window.Handle());
        if (display >= 0 && SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) == 0) ui.SetDisplayDpi(diagonal);
    }
    window.Resized.AddListener([applySize](int, int) { applySize(); });

    loop.input = std::make_unique<SdlInputBridge>(m_services->Input(), ui);
    const bool playing = Playing();
    window.SetEventCallback([this, playing, &window, &input = *loop.input](const SDL_Event& inEvent) {
        // A playback is only watched: keys steer the playback, and fingers reach only its panel,
        // which covers the game (the touch controls' own input is shut out of the kit).
        if (playing && (inEvent.type == SDL_KEYDOWN || inEvent.type == SDL_KEYUP)) {
            if (inEvent.type == SDL_KEYDOWN && inEvent.key.repeat == 0) HandlePlaybackKey(inEvent.key.keysym.sym);
            return;
        }
        int windowWidth = 0, windowHeight = 0;
        SDL_GetWindowSize(window.Handle(), &windowWidth, &windowHeight);
        input.Handle(inEvent, window.DrawableWidth(), window.DrawableHeight(), windowWidth, windowHeight);
    });
    // A screenshot is taken of the game as it runs, whatever the window's focus.
    if (!loop.screenshotRun) window.FocusChanged.AddListener([this](bool inFocused) { SetAway(!inFocused); });
    return true;
}

void Application::SetAway(bool inAway) {
    if (inAway == m_away.IsAway()) return;
    m_away.SetAway(inAway);
    m_pausedFrameDrawn = false;
    m_services->SetPaused(inAway);
    if (!inAway) return;
    // Progress is on disk in case the system ends the process while it is away.
    if (m_windowed && m_windowed->input) m_windowed->input->ReleaseEverything();
    m_store->Flush();
}

bool Application::RunFrame() {
    if (!m_started || m_stopped) return false;
    m_loopOver = m_loopOver || m_quitRequested || TimeIsUp() || PlaybackOver();
    if (m_loopOver) return false;
    bool goOn = true;
    if (m_windowed)
        goOn = RunWindowedFrame();
    else if (!m_away.IsAway())
        AdvanceFrame(kHeadlessFrame);
    m_loopOver = !goOn || m_quitRequested || TimeIsUp() || PlaybackOver();
    return !m_loopOver;
}

bool Application::RunWindowedFrame() {
    WindowedLoop& loop = *m_windowed;
    if (!loop.window->PumpEvents()) return false;
    const double now = loop.clock.Now();
    const float elapsed = static_cast<float>(std::min(now - loop.last, 0.1));
    loop.last = now;
    // The frame after focus is lost is still drawn, so the paused sign is up while away.
    if (m_away.IsAway() && m_pausedFrameDrawn) {
        loop.pacer->Restart();
        return true;
    }
    m_pausedFrameDrawn = m_away.IsAway();
    // Nothing a thumb holds while the game stands still may act when it goes on.
    if (m_away.IsFrozen()) loop.input->ReleaseEverything();
    // A screenshot run draws only its last few frames: the game before them is simulated exactly
    // the same, just not painted.
    if (loop.screenshotRun) loop.renderer->SetSkipping(m_scene->Time().time < m_options.screenshotAt - 0.1);
    if (Playing() && !loop.screenshotRun) {
        AdvancePlayback(elapsed, *loop.renderer);
        ShowPlaybackTitle(*loop.window);
    } else {
        AdvanceFrame(loop.screenshotRun ? kHeadlessFrame : elapsed);
    }
    if (loop.screenshotRun && !loop.shotTaken && m_scene->Time().time >= m_options.screenshotAt - 1e-9) {
        loop.shotTaken = true;
        if (!loop.renderer->SaveScreenshot(m_options.screenshotPath)) m_exitCode = 1;
        if (m_options.seconds < 0) return false;
    }
    if (!loop.renderer->IsSkipping()) {
        // A kept picture is still on screen: swapping would show a back buffer with nothing drawn.
        if (!loop.renderer->PictureKept()) loop.window->SwapBuffers();
#ifndef __EMSCRIPTEN__
        // A picture run wants its frames as fast as they come; a played game no faster than the
        // display shows them. (A browser paces its animation frames itself.)
        if (!loop.screenshotRun) loop.renderer->NoteIdleTime(loop.pacer->FrameEnded());
#endif
    }
    if (!loop.soundOpened) {
        // The first frame is on screen: now the sound device may take its time to open.
        loop.soundOpened = true;
        m_services->OpenSound();
    }
    return true;
}

int Application::Stop() {
    if (!m_started || m_stopped) return m_exitCode;
    m_stopped = true;
    m_loopOver = true;
    if (m_windowed && m_windowed->screenshotRun && !m_windowed->shotTaken && m_windowed->renderer) {
        Log::Warning("the run ended before --at {:.2f} s; no screenshot was taken", m_options.screenshotAt);
        m_exitCode = 1;
    }
    // The renderer and the window go before the scene, as they came after it.
    m_windowed.reset();
    m_headlessRenderer.reset();
    m_store->Flush();
    if (m_options.headless)
        Log::Info("ran {:.2f} s of game time in {} frames", m_scene->Time().time, m_scene->Time().frameCount);
    if (Playing() && m_replays->GetPhase() != ReplayService::Phase::Ended) {
        if (m_replays->GetPhase() != ReplayService::Phase::OutOfStep && !m_relaunch)
            std::printf("replay: unfinished, the run had not ended when the game stopped\n");
        m_exitCode = 1;
    }
    return m_exitCode;
}

void Application::HandlePlaybackKey(int inKeycode) {
    switch (inKeycode) {
    case SDLK_SPACE:
    case SDLK_p:
        m_replays->SetPaused(!m_replays->Paused());
        break;
    case SDLK_1:
    case SDLK_2:
    case SDLK_3:
    case SDLK_4:
        m_replays->SetSpeedIndex(inKeycode - SDLK_1);
        break;
    case SDLK_r:
        m_replays->Restart();
        break;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        m_replays->Leave();
        break;
    default:
        break;
    }
}

void Application::AdvancePlayback(float inElapsed, GlesRenderer& ioRenderer) {
    // Until the recorded run begins the game boots unseen, as fast as it can.
    const bool booting = m_replays->GetPhase() == ReplayService::Phase::Waiting;
    ioRenderer.SetSkipping(booting);
    if (booting) {
        for (int i = 0; i < 30 && m_replays->GetPhase() == ReplayService::Phase::Waiting && !m_quitRequested; ++i)
            m_scene->AdvanceFrame(NextStep(kHeadlessFrame));
        return;
    }
    if (m_replays->Paused() || m_replays->PlaybackFinished()) {
        // A still picture: nothing of the game runs, only the playback's own panel takes fingers.
        m_services->Ui().ReadInput(*m_scene);
        ioRenderer.Render(*m_scene);
        return;
    }
    // Recorded frames, each with its own step, as many as the real time at this speed covers.
    m_playbackClock += inElapsed * m_replays->Speed();
    bool drawn = false;
    for (int frames = 0; frames < 16 && m_replays->IsRunActive(); ++frames) {
        const float step = NextStep(inElapsed);
        if (m_playbackClock < step) break;
        m_playbackClock -= step;
        m_scene->AdvanceFrame(step);
        drawn = true;
    }
    if (!drawn) ioRenderer.Render(*m_scene);
}

void Application::ShowPlaybackTitle(Window& ioWindow) const {
    char title[160];
    const char* state = m_replays->GetPhase() == ReplayService::Phase::Ended       ? "ended"
                        : m_replays->GetPhase() == ReplayService::Phase::OutOfStep ? "out of step"
                        : m_replays->Paused()                                      ? "paused"
                                                                                   : "playing";
    std::snprintf(title, sizeof title, "Ledgejet replay: mission %d, %s at %gx", m_replays->Playback().displayLevel,
                  state, static_cast<double>(m_replays->Speed()));
    SDL_SetWindowTitle(ioWindow.Handle(), title);
}

} // namespace lj
