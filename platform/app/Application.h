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

class ReplayService;
class SqliteStore;

// The running game: the store, the scene, the engine services and the loop. Headless runs step a
// simulated clock by 1/60 s frames; the windowed run takes real time.
class Application {
public:
    explicit Application(const AppOptions& inOptions);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Builds the named scene with inBuilder, then runs until quit or until the --seconds limit.
    // Returns the process exit code.
    int Run(const std::string& inSceneName, Scene::SceneBuilder inBuilder);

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

    // Asks the running application to stop at the end of the frame; the store is flushed on the way out.
    static void Quit();
    static bool QuitRequested();
    // Ends this application at the end of the frame and asks main to start another with
    // inOptions (a replay watched from the game, a replay restarted, the game after a replay).
    static void Relaunch(const AppOptions& inOptions);
    // The options a relaunch asked for, once; nothing when the process should end.
    static std::optional<AppOptions> TakeRelaunch();
    // The live application, or nullptr.
    static Application* Current() { return s_current; }

    static constexpr float kHeadlessFrame = 1.0f / 60.0f;

private:
    static std::string DefaultStorePath();
    int RunHeadless();
    int RunWindowed(const std::string& inSceneName, Scene::SceneBuilder inBuilder);
    // The --seconds limit has been reached.
    bool TimeIsUp() const;
    // The one place the loop asks for a frame's time step: a playback's recorded step, else the
    // elapsed time at the precision a recording keeps.
    float NextStep(float inElapsed);
    bool Playing() const;
    // A windowed playback: pause, speed and restart from the keys; the picture stays when paused.
    void HandlePlaybackKey(int inKeycode);
    void AdvancePlayback(float inElapsed, class GlesRenderer& ioRenderer);
    void ShowPlaybackTitle(class Window& ioWindow) const;

    AppOptions m_options;
    AwayState m_away;
    std::unique_ptr<SqliteStore> m_store;
    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<EngineServices> m_services;
    std::unique_ptr<ReplayService> m_replays;
    double m_playbackClock = 0.0;
    static Application* s_current;
    static bool s_quitRequested;
    static std::optional<AppOptions> s_relaunch;
};

} // namespace lj
