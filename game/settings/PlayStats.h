#pragma once

#include <array>
#include <cstdint>
#include <string>

// What the game remembers about how it has been played, in the progress store under keys of
// its own: totals over every run, and the best passed missions. Read and written at every use,
// like the rest of the progress; a damaged value reads as 0 (or is clamped), never trusted as is.
namespace PlayStats {

inline constexpr const char* kMissionsPlayed = "STATS_MISSIONS_PLAYED";
inline constexpr const char* kMissionsPassed = "STATS_MISSIONS_PASSED";
inline constexpr const char* kBestLevel = "STATS_BEST_LEVEL";
inline constexpr const char* kBoxes = "STATS_BOXES";
inline constexpr const char* kCoins = "STATS_COINS";
inline constexpr const char* kFalls = "STATS_FALLS";
inline constexpr const char* kContinues = "STATS_CONTINUES";
inline constexpr const char* kSecondsPlayed = "STATS_SECONDS_PLAYED";

// The best passed missions, best first: the higher level, then the quicker pass.
inline constexpr int kBestRuns = 5;
struct Run {
    int32_t level = 0; // 0: an empty place
    int32_t seconds = 0;
    int32_t coins = 0;
};

int32_t Read(const char* inKey);
// Adds inAmount (0 or more) to a total; totals stop at the largest integer instead of wrapping.
void Add(const char* inKey, int32_t inAmount);
void RaiseBestLevel(int32_t inLevel);

std::array<Run, kBestRuns> BestRuns();
// Enters a passed mission in the list when it beats one there; returns its place (1..) or 0.
int Enter(const Run& inRun);

// "1h 02m", "12m 05s", "45s".
std::string FormatDuration(int32_t inSeconds);

} // namespace PlayStats
