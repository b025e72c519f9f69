#include "Application.h"

#include "core/Log.h"
#include "core/Random.h"
#include "storage/SqliteStore.h"

#include <SDL.h>

#include <filesystem>

namespace lj {

Application* Application::s_current = nullptr;
bool Application::s_quitRequested = false;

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
    s_current = this;
    s_quitRequested = false;
    if (m_options.seed) Random::Seed(*m_options.seed);
    const std::string storePath = m_options.storePath.empty() ? DefaultStorePath() : m_options.storePath;
    m_store = SqliteStore::Open(storePath);
    ProgressStore::SetCurrent(m_store.get());
    m_scene = std::make_unique<Scene>();
    m_services = std::make_unique<EngineServices>(*m_scene, m_options.headless);
}

Application::~Application() {
    // The scene goes first: its components may still talk to the services and the store.
    m_scene.reset();
    m_services.reset();
    m_store->Flush();
    ProgressStore::SetCurrent(nullptr);
    m_store.reset();
    if (s_current == this) s_current = nullptr;
}

void Application::Quit() { s_quitRequested = true; }

bool Application::QuitRequested() { return s_quitRequested; }

void Application::Load(const std::string& inSceneName, Scene::SceneBuilder inBuilder) {
    m_scene->RegisterSceneBuilder(inSceneName, std::move(inBuilder));
    m_scene->LoadScene(inSceneName);
}

void Application::AdvanceFrame(float inDeltaTime) { m_scene->AdvanceFrame(inDeltaTime); }

void Application::AdvanceSeconds(double inSeconds) {
    const double end = m_scene->Time().time + inSeconds - 1e-9;
    while (m_scene->Time().time < end && !s_quitRequested) m_scene->AdvanceFrame(kHeadlessFrame);
}

int Application::Run(const std::string& inSceneName, Scene::SceneBuilder inBuilder) {
    Load(inSceneName, std::move(inBuilder));
    SimulatedClock clock;
    while (!s_quitRequested) {
        if (m_options.seconds >= 0 && m_scene->Time().time >= m_options.seconds - 1e-9) break;
        clock.Advance(kHeadlessFrame);
        m_scene->AdvanceFrame(kHeadlessFrame);
    }
    m_store->Flush();
    Log::Info("ran {:.2f} s of game time in {} frames", m_scene->Time().time, m_scene->Time().frameCount);
    return 0;
}

} // namespace lj
