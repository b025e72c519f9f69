#include "PlayHarness.h"

#include "ads/LocalAdNetwork.h"
#include "ads/LocalAdOverlay.h"
#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "game/audio/AudioHandler.h"
#include "game/scene/GameScene.h"
#include "game/screens/GameScreen.h"
#include "game/screens/UIManager.h"
#include "storage/SqliteStore.h"
#include "ui/PointerHandler.h"
#include "ui/UiPlacement.h"
#include "ui/UiSystem.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Together with the process id this gives each harness its own folder, even when one test builds
// several or test processes run side by side.
std::atomic<int> s_harnessCount{0};
} // namespace

PlayHarness::PlayHarness() : PlayHarness(Options{}) {}

PlayHarness::PlayHarness(Options inOptions) {
    // Null when no test is running; the folder name then ends in "play".
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = test != nullptr ? std::string(test->test_suite_name()) + "-" + test->name() : "play";
    m_dir = fs::temp_directory_path() /
            ("ledgejet-play-" + std::to_string(::getpid()) + "-" + std::to_string(s_harnessCount++) + "-" + name);
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    m_storePath = (m_dir / "progress.db").string();
    // Must come before the application is built, so that the game finds the prepared progress when
    // it opens the store.
    if (inOptions.prepareStore) inOptions.prepareStore(m_storePath);

    lj::AppOptions options;
    options.headless = true;
    options.storePath = m_storePath;
    options.seed = inOptions.seed;
    options.soundDevice = inOptions.soundDevice;
    m_app = std::make_unique<lj::Application>(options);
    m_fingers = std::make_unique<lj::ScriptedInput>(m_app->Services().Input());
    // Set before the scene is loaded, so that whatever the scene builds finds the test's clock.
    m_app->GetScene().SetService<lj::WallClock>(&m_wallClock);
    m_app->Load(kGameSceneName, BuildGameScene);
}

PlayHarness::~PlayHarness() {
    // The scripted input was made from the application's input, so it goes first; the application
    // goes before its folder is deleted. The error code keeps a failed deletion from throwing out
    // of the destructor.
    m_fingers.reset();
    m_app.reset();
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
}

void PlayHarness::RunFrames(int inFrames) {
    // Each step is the same fixed length of simulated time; zero or fewer frames do nothing.
    for (int i = 0; i < inFrames; ++i) m_app->AdvanceFrame(lj::Application::kHeadlessFrame);
}

double PlayHarness::Time() const { return m_app->GetScene().Time().time; }

int32_t PlayHarness::Stored(const char* inKey, int32_t inDefault) const {
    return lj::ProgressStore::Current().GetInt(inKey, inDefault);
}

void PlayHarness::Store(const char* inKey, int32_t inValue) { lj::ProgressStore::Current().SetInt(inKey, inValue); }

lj::SceneObject& PlayHarness::ScreenObject(GameScreens inScreen) const {
    // Throws if the screen is not registered, so at least one frame must have run.
    return UIManager::Instance()->UIScreensReferences.at(inScreen)->Owner();
}

bool PlayHarness::IsShown(GameScreens inScreen) const { return ScreenObject(inScreen).IsActiveInScene(); }

std::vector<GameScreens> PlayHarness::ShownScreens() const {
    std::vector<GameScreens> shown;
    for (const auto& [id, screen] : UIManager::Instance()->UIScreensReferences)
        if (screen->Owner().IsActiveInScene()) shown.push_back(id);
    return shown;
}

void PlayHarness::RunToMainMenu() {
    RunFrames(1); // the screens are made when the screen manager first runs
    for (int frame = 0; frame < 60 * 10 && !IsShown(GameScreens::MainScreen); ++frame) RunFrames(1);
    // The splash's four seconds go by here faster than on the clock, and the menu music, made on
    // the sound thread meanwhile in play, may not be made yet.
    WaitForMusic(0);
}

void PlayHarness::WaitForMusic(int inTrack) {
    AudioHandler* audio = AudioHandler::Instance();
    if (audio == nullptr || inTrack < 0 || static_cast<size_t>(inTrack) >= audio->MusicSources.size() ||
        audio->MusicSources[static_cast<size_t>(inTrack)] == nullptr)
        return;
    const auto& track = audio->MusicSources[static_cast<size_t>(inTrack)]->Clip();
    if (track == nullptr) return;
    for (int i = 0; i < 2000 && !track->IsMade(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

bool PlayHarness::Tap(std::string_view inButtonName) {
    lj::UiSystem& ui = m_app->Services().Ui();
    // Every root that carries a canvas: the screens' working canvas lives under the screen manager.
    std::vector<lj::SceneObject*> roots;
    Scene().FindAll("UIManager", roots);
    Scene().FindAll("ControlsCanvas", roots);
    Scene().FindAll("DailyReward", roots);
    Scene().FindAll("AdvertCanvas", roots);
    Scene().FindAll(lj::LocalAdOverlay::kRootName, roots);
    // Hidden roots are skipped and the first successful click ends the search, so one call presses
    // at most one button even if several roots hold that name.
    for (lj::SceneObject* root : roots)
        if (root->IsActiveInScene() && ui.TapButton(*root, inButtonName)) return true;
    return false;
}

lj::LocalAdNetwork& PlayHarness::Ads() { return m_app->Services().Ads(); }

bool PlayHarness::TapElement(std::string_view inName) {
    lj::UiSystem& ui = m_app->Services().Ui();
    std::vector<lj::SceneObject*> found;
    Scene().FindAll(inName, found);
    for (lj::SceneObject* object : found) {
        lj::PointerHandler* handler = object->GetComponent<lj::PointerHandler>();
        // Passes over namesakes that are hidden or take no fingers. The first one left decides the
        // result: if it is covered, later ones are not tried.
        if (!object->IsActiveInScene() || handler == nullptr) continue;
        const lj::Vec2 point = lj::UiPlacement::Of(*object, ui.ScreenSize()).ScreenRect().Center();
        if (ui.HandlerAt(point) != handler) {
            lj::Log::Info("tap on \"{}\" refused: something else is there", inName);
            return false;
        }
        constexpr int kHarnessFinger = 4242;
        // Both events carry the same finger and point, so the second ends the press that the first
        // began.
        ui.RoutePointer({lj::PointerPhase::Down, kHarnessFinger, point});
        ui.RoutePointer({lj::PointerPhase::Up, kHarnessFinger, point});
        return true;
    }
    lj::Log::Warning("tap: no shown element named \"{}\" that takes fingers", inName);
    return false;
}
