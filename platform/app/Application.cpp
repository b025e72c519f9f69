#include "Application.h"

#include "FramePacer.h"
#include "SdlInputBridge.h"

#include "core/Log.h"
#include "core/Random.h"
#include "render/GlesRenderer.h"
#include "render/NullRenderer.h"
#include "render/Window.h"
#include "storage/SqliteStore.h"
#include "ui/UiSystem.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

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
    char* folder = SDL_GetPrefPath("Ledgejet", "Ledgejet");
    if (folder == nullptr) {
        Log::Warning("no per-user data folder ({}); keeping progress in the current folder", SDL_GetError());
        return "ledgejet-progress.db";
    }
    std::string path = std::string(folder) + "progress.db";
    SDL_free(folder);
    return path;
}

Application::Application(const AppOptions& inOptions) : m_options(inOptions) {
    if (m_options.seed) Random::Seed(*m_options.seed);
    const std::string storePath = m_options.storePath.empty() ? DefaultStorePath() : m_options.storePath;
    m_store = SqliteStore::Open(storePath);
    ProgressStore::SetCurrent(m_store.get());
    m_scene = std::make_unique<Scene>();
    m_scene->SetService<Application>(this);
    m_services =
        std::make_unique<EngineServices>(*m_scene, m_options.headless, !m_options.headless || m_options.soundDevice);
}

Application::~Application() {
    // The scene goes first: its components may still talk to the services and the store.
    m_scene.reset();
    m_services.reset();
    m_store->Flush();
    ProgressStore::SetCurrent(nullptr);
    m_store.reset();
}

void Application::Load(const std::string& inSceneName, Scene::SceneBuilder inBuilder) {
    m_scene->RegisterSceneBuilder(inSceneName, std::move(inBuilder));
    m_scene->LoadScene(inSceneName);
}

void Application::AdvanceFrame(float inDeltaTime) { m_scene->AdvanceFrame(inDeltaTime); }

void Application::AdvanceSeconds(double inSeconds) {
    const double end = m_scene->Time().time + inSeconds - 1e-9;
    while (m_scene->Time().time < end && !m_quitRequested) m_scene->AdvanceFrame(kHeadlessFrame);
}

bool Application::TimeIsUp() const {
    return m_options.seconds >= 0 && m_scene->Time().time >= m_options.seconds - 1e-9;
}

int Application::Run(const std::string& inSceneName, Scene::SceneBuilder inBuilder) {
    if (!m_options.headless) {
        // The window and its context must exist before the scene is built, so that the renderer
        // takes part in the very first frame.
        return RunWindowed(inSceneName, std::move(inBuilder));
    }
    Load(inSceneName, std::move(inBuilder));
    return RunHeadless();
}

int Application::RunHeadless() {
    NullRenderer renderer(m_options.width, m_options.height);
    renderer.Attach(*m_scene);
    m_services->Ui().SetScreenSize(Vec2(static_cast<float>(m_options.width), static_cast<float>(m_options.height)));
    if (!m_options.screenshotPath.empty()) Log::Warning("--screenshot needs a window; no picture in a headless run");
    while (!m_quitRequested && !TimeIsUp()) m_scene->AdvanceFrame(kHeadlessFrame);
    m_store->Flush();
    Log::Info("ran {:.2f} s of game time in {} frames", m_scene->Time().time, m_scene->Time().frameCount);
    return 0;
}

int Application::RunWindowed(const std::string& inSceneName, Scene::SceneBuilder inBuilder) {
    WindowSettings settings;
    settings.width = m_options.width;
    settings.height = m_options.height;
    const bool screenshotRun = !m_options.screenshotPath.empty();
    std::unique_ptr<Window> window = Window::Create(settings);
    if (!window) {
        Log::Warning("no window could be opened ({}); try --headless", SDL_GetError());
        return 1;
    }
    GlesRendererSettings rendering;
    // A picture taken for the record shows the world at full size, however slow this machine is.
    rendering.adaptiveResolution = !screenshotRun;
    GlesRenderer renderer(*window, rendering);
    if (!renderer.IsReady()) {
        Log::Warning("the OpenGL ES 3 renderer could not start; try --headless");
        return 1;
    }
    renderer.Attach(*m_scene);
    UiSystem& ui = m_services->Ui();
    auto applySize = [&] {
        ui.SetScreenSize(
            Vec2(static_cast<float>(window->DrawableWidth()), static_cast<float>(window->DrawableHeight())));
    };
    applySize();
    window->Resized.AddListener([&](int, int) { applySize(); });

    SdlInputBridge input(m_services->Input(), ui);
    window->SetEventCallback([&](const SDL_Event& inEvent) {
        int windowWidth = 0, windowHeight = 0;
        SDL_GetWindowSize(window->Handle(), &windowWidth, &windowHeight);
        input.Handle(inEvent, window->DrawableWidth(), window->DrawableHeight(), windowWidth, windowHeight);
    });
    // Away from the game (focus lost, app in the background): nothing moves, nothing sounds, and
    // progress is on disk in case the system ends the process.
    bool paused = false;
    window->FocusChanged.AddListener([&](bool inFocused) {
        if (screenshotRun) return;
        paused = !inFocused;
        m_services->SetPaused(paused);
        if (paused) {
            input.ReleaseEverything();
            m_store->Flush();
        }
    });

    Load(inSceneName, std::move(inBuilder));

    // A screenshot run steps game time exactly like a headless run, so --at S means S seconds of
    // play whatever the machine's speed; a played game follows the real clock.
    RealClock clock;
    FramePacer pacer(clock, DisplayRefreshHz(window->Handle()));
    double last = clock.Now();
    bool shotTaken = false;
    bool soundOpened = false;
    int exitCode = 0;
    while (!m_quitRequested && window->PumpEvents()) {
        const double now = clock.Now();
        const float elapsed = static_cast<float>(std::min(now - last, 0.1));
        last = now;
        if (paused) {
            SDL_Delay(50);
            pacer.Restart();
            continue;
        }
        // A screenshot run draws only its last few frames: the game before them is simulated
        // exactly the same, just not painted.
        if (screenshotRun) renderer.SetSkipping(m_scene->Time().time < m_options.screenshotAt - 0.1);
        m_scene->AdvanceFrame(screenshotRun ? kHeadlessFrame : elapsed);
        if (screenshotRun && !shotTaken && m_scene->Time().time >= m_options.screenshotAt - 1e-9) {
            shotTaken = true;
            if (!renderer.SaveScreenshot(m_options.screenshotPath)) exitCode = 1;
            if (m_options.seconds < 0) break;
        }
        if (!renderer.IsSkipping()) {
            window->SwapBuffers();
            // A picture run wants its frames as fast as they come; a played game no faster than
            // the display shows them.
            if (!screenshotRun) renderer.NoteIdleTime(pacer.FrameEnded());
        }
        if (!soundOpened) {
            // The first frame is on screen: now the sound device may take its time to open.
            soundOpened = true;
            m_services->OpenSound();
        }
        if (TimeIsUp()) break;
    }
    if (screenshotRun && !shotTaken) {
        Log::Warning("the run ended before --at {:.2f} s; no screenshot was taken", m_options.screenshotAt);
        exitCode = 1;
    }
    m_store->Flush();
    return exitCode;
}

} // namespace lj
