#pragma once

#include "app/Application.h"
#include "core/Log.h"
#include "game/screens/GameScreens.h"
#include "input/ScriptedInput.h"
#include "rewards/FixedWallClock.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace lj {
class LocalAdNetwork;
}

// The real game scene, built headless on the simulated clock, with its progress in a real SQLite
// file in a folder of its own. Tests drive it as a player would and read what the player would see.
class PlayHarness {
public:
    struct Options {
        uint32_t seed = 1;
        // Runs once the store file exists and before the game opens it (stored progress, damage).
        std::function<void(const std::string& inStorePath)> prepareStore;
        // Play through SDL_mixer on whatever SDL_AUDIODRIVER names, instead of the silent backend.
        bool soundDevice = false;
    };

    PlayHarness();
    explicit PlayHarness(Options inOptions);
    ~PlayHarness();

    lj::Application& App() { return *m_app; }
    lj::Scene& Scene() { return m_app->GetScene(); }
    lj::LogCapture& Log() { return m_log; }
    const std::string& StorePath() const { return m_storePath; }

    void RunSeconds(double inSeconds) { m_app->AdvanceSeconds(inSeconds); }
    void RunFrames(int inFrames);
    double Time() const;

    int32_t Stored(const char* inKey, int32_t inDefault) const;
    void Store(const char* inKey, int32_t inValue);

    // The created screen's object, and whether it is shown.
    lj::SceneObject& ScreenObject(GameScreens inScreen) const;
    bool IsShown(GameScreens inScreen) const;
    // Every created screen that is shown, in the registry's order.
    std::vector<GameScreens> ShownScreens() const;

    // Skips the splash: runs until the main menu is shown (about 4 s), and waits for the menu
    // music to be made.
    void RunToMainMenu();
    // Waits, on the clock, for music track inTrack to be made on the sound thread (the game
    // starts a track once it is, in its next frame). Frames here run faster than the clock.
    void WaitForMusic(int inTrack);

    // Taps the shown button of that object name, wherever it is on screen, through the same
    // pointer path a finger takes: a covered or not pressable button is not clicked. Returns
    // whether the click happened. Takes effect at once; run a frame to see what follows.
    bool Tap(std::string_view inButtonName);
    // Taps the middle of the shown element of that object name that handles fingers (a dropdown,
    // a slider), through the same pointer path; refused when something else covers it.
    bool TapElement(std::string_view inName);

    // The touch-control kit as the player's fingers would drive it (named buttons and axes).
    lj::ScriptedInput& Fingers() { return *m_fingers; }

    // The calendar clock the daily reward goes by: it stands still until a test moves it
    // (it starts at 2019-03-01 18:04:05 +02:00).
    lj::FixedWallClock& WallClock() { return m_wallClock; }
    // The local advert network, as a test steers it (fill, fail, close an advert).
    lj::LocalAdNetwork& Ads();

private:
    std::filesystem::path m_dir;
    std::string m_storePath;
    lj::LogCapture m_log;
    // Before the application: the scene's calendar reads it until the end.
    lj::FixedWallClock m_wallClock{
        {std::chrono::system_clock::time_point(std::chrono::seconds(1551456245)), std::chrono::minutes(120)}};
    std::unique_ptr<lj::Application> m_app;
    std::unique_ptr<lj::ScriptedInput> m_fingers;
};
