#pragma once

#include "AppOptions.h"
#include "AwayState.h"
#include "EngineServices.h"

#include "core/Clock.h"
#include "core/Scene.h"

#include <memory>
#include <optional>
#include <string>

namespace lj {

class GlesRenderer;
class NullRenderer;
class ReplayService;
class SqliteStore;
class Window;

// The running game: the store, the scene, the engine services and the loop. Headless runs step a
// simulated clock by 1/60 s frames; the windowed run takes real time.
//
// The loop is three steps, Start, RunFrame and Stop, so that whoever owns the loop can drive it:
// Run does on a desktop or phone, a browser calls RunFrame once per animation frame.
// Components reach it as the scene's Application service.
class Application {
public:
    explicit Application(const AppOptions& inOptions);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Start, then RunFrame until the loop is over, then Stop; returns the process exit code. In a
    // browser the frames are handed to the page instead and this never returns.
    int Run(const std::string& inSceneName, Scene::SceneBuilder inBuilder);

    // Opens the window and its renderer (the null renderer when headless), then builds the named
    // scene with inBuilder. False, with a log line, when the game cannot run here; Stop then gives
    // the exit code. Call once.
    bool Start(const std::string& inSceneName, Scene::SceneBuilder inBuilder);
    // One frame: events, game time, drawing. Never blocks. False once the loop is over (quit, window
    // closed, --seconds reached, screenshot taken), and from then on without doing anything.
    bool RunFrame();
    // Ends the loop: the window and renderer close, the store is flushed. Returns the exit code.
    // Safe to call more than once, and without a successful Start.
    int Stop();

    // The player has gone away (focus lost, app in the background, browser tab hidden) or come
    // back. Away: frames move nothing, sound is silent, every held input is let go and progress
    // is flushed. Windowed runs follow the window's focus by themselves.
    void SetAway(bool inAway);
    bool IsAway() const { return m_away.IsAway(); }

    // For tools and the play harness: build the scene without running the loop.
    void Load(const std::string& inSceneName, Scene::SceneBuilder inBuilder);
    // Advances the simulated clock by inSeconds in frames of 1/60 s (no further while away).
    void AdvanceSeconds(double inSeconds);
    // One frame of inDeltaTime real seconds; while away or in the grace after coming back the
    // frame runs but moves no game time.
    void AdvanceFrame(float inDeltaTime);

    Scene& GetScene() { return *m_scene; }
    // Focus lost and regained; the windowed loop feeds it, and tests may.
    AwayState& Away() { return m_away; }
    EngineServices& Services() { return *m_services; }
    SqliteStore& Store() { return *m_store; }
    ReplayService& Replays() { return *m_replays; }
    const AppOptions& Options() const { return m_options; }

    // Asks the application to stop at the end of the frame; the store is flushed on the way out.
    void Quit() { m_quitRequested = true; }
    bool QuitRequested() const { return m_quitRequested; }
    // The options a relaunch asked for (a replay watched from the game, a replay restarted, the
    // game after a replay), once; nothing when the process should end. main starts the next
    // application with them once this one has stopped.
    std::optional<AppOptions> TakeRelaunch();

    static constexpr float kHeadlessFrame = 1.0f / 60.0f;

private:
    struct WindowedLoop;

    // Ends this application at the end of the frame and leaves inOptions for main's next one.
    void Relaunch(const AppOptions& inOptions);

    static std::string DefaultStorePath();
    bool StartWindowed();
    bool RunWindowedFrame();
    // The --seconds limit has been reached.
    bool TimeIsUp() const;
    // The one place a frame's time step is asked for: a playback's recorded step, else the
    // elapsed time at the precision a recording keeps.
    float NextStep(float inElapsed);
    bool Playing() const;
    // A playback ends the loop when its run is over: always headless, and in a window when
    // --seconds asks for a scripted watch.
    bool PlaybackOver() const;
    // A windowed playback: pause, speed and restart from the keys; the picture holds when paused.
    void HandlePlaybackKey(int inKeycode);
    void AdvancePlayback(float inElapsed, GlesRenderer& ioRenderer);
    void ShowPlaybackTitle(Window& ioWindow) const;

    AppOptions m_options;
    AwayState m_away;
    std::unique_ptr<SqliteStore> m_store;
    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<EngineServices> m_services;
    std::unique_ptr<ReplayService> m_replays;
    double m_playbackClock = 0.0;
    // What the loop runs on, alive from Start to Stop: the window and its renderer, or the null renderer.
    std::unique_ptr<WindowedLoop> m_windowed;
    std::unique_ptr<NullRenderer> m_headlessRenderer;
    bool m_started = false;
    bool m_loopOver = false;
    bool m_stopped = false;
    bool m_pausedFrameDrawn = false; // away, and the paused sign has been drawn once
    int m_exitCode = 0;
    bool m_quitRequested = false;
    std::optional<AppOptions> m_relaunch;
};

} // namespace lj
