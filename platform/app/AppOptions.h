#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace lj {

// What the command line asked for. Every run accepts every option.
struct AppOptions {
    bool headless = false;
    double seconds = -1.0; // stop after this much game time; < 0: run until quit
    std::string storePath; // empty: the per-user pref path
    std::optional<uint32_t> seed;
    std::string screenshotPath;
    double screenshotAt = 0.0;
    int width = 1280;
    int height = 720;
    bool soundDevice = false;      // headless runs too play through the sound device (sound tests)
    bool tour = false;             // the game walks through its screens by itself
    bool runTour = false;          // the game plays the start of a level by itself (jump, thrust, away)
    int startLevel = 0;            // > 0: the stored level to start from (demos, screenshots)
    bool autoplay = false;         // the game plays its missions by itself
    bool autoplayPowerUps = false; // ... and may spend power-ups
    std::string language;          // the interface's language at start; empty: the stored one
    // Simulated safe-area insets (left, top, right, bottom, pixels), as a notched phone reports.
    std::optional<std::array<float, 4>> safeInsets;
    float dpi = 0.0f;         // the display's density; 0: as the system reports it
    std::string replayPath;   // play this replay instead of the game (the player's store untouched)
    std::string recordFolder; // one replay file per run into this folder
    bool help = false;
    // Not options: a replay watched from the game goes back to the game when it is left, and
    // speaks the player's language.
    bool returnToGame = false;
    std::string playbackLanguage;
};

// Parses argv. Returns nothing and fills outError on a bad or unknown option.
std::optional<AppOptions> ParseOptions(int inArgc, const char* const* inArgv, std::string& outError);
std::string HelpText(const char* inProgram);

} // namespace lj
