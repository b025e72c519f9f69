#pragma once

#include "AppOptions.h"
#include "EngineServices.h"

#include "core/Clock.h"
#include "core/Scene.h"

#include <memory>
#include <string>

namespace lj {

class SqliteStore;

// The running game: the store, the scene, the engine services and the loop. Headless runs step a
// simulated clock by 1/60 s frames; the windowed run takes real time. Components reach it as the
// scene's Application service.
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
    // Advances the simulated clock by inSeconds in frames of 1/60 s.
    void AdvanceSeconds(double inSeconds);
    void AdvanceFrame(float inDeltaTime);

    Scene& GetScene() { return *m_scene; }
    EngineServices& Services() { return *m_services; }
    SqliteStore& Store() { return *m_store; }
    const AppOptions& Options() const { return m_options; }

    // Asks the application to stop at the end of the frame; the store is flushed on the way out.
    void Quit() { m_quitRequested = true; }
    bool QuitRequested() const { return m_quitRequested; }

    static constexpr float kHeadlessFrame = 1.0f / 60.0f;

private:
    static std::string DefaultStorePath();
    int RunHeadless();
    int RunWindowed(const std::string& inSceneName, Scene::SceneBuilder inBuilder);
    // The --seconds limit has been reached.
    bool TimeIsUp() const;

    AppOptions m_options;
    std::unique_ptr<SqliteStore> m_store;
    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<EngineServices> m_services;
    bool m_quitRequested = false;
};

} // namespace lj
