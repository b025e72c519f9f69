/*
 * Keeps running totals and a ranked list of five runs in the progress store, holding no copy in
 * memory: readers fetch the values anew and writers put the result straight back. Negative stored
 * numbers are raised to 0 on reading, so sums and ordering work on non-negative values. Enter
 * builds on BestRuns, which hands it a sorted list to insert into.
 */
#include "PlayStats.h"

#include "storage/ProgressStore.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace PlayStats {

namespace {
// Places count from 1 in the keys: place 1 with "LEVEL" gives STATS_BEST_RUN_1_LEVEL.
std::string RunKey(int inPlace, const char* inField) {
    return "STATS_BEST_RUN_" + std::to_string(inPlace) + "_" + inField;
}

// A strict order, as the sort requires: two empty places or two equal runs are not better than
// each other. Level 7 in 90 s beats level 7 in 95 s, and level 8 beats both.
bool Better(const Run& inA, const Run& inB) {
    if (inB.level <= 0) return inA.level > 0;
    if (inA.level != inB.level) return inA.level > inB.level;
    return inA.seconds < inB.seconds;
}
} // namespace

int32_t Read(const char* inKey) { return std::max(0, lj::ProgressStore::Current().GetInt(inKey, 0)); }

void Add(const char* inKey, int32_t inAmount) {
    if (inAmount <= 0) return;
    const int32_t now = Read(inKey);
    // Read never returns less than 0, so this subtraction cannot overflow. With a total 10 below
    // the maximum, adding 25 adds 10.
    const int32_t room = std::numeric_limits<int32_t>::max() - now;
    lj::ProgressStore::Current().SetInt(inKey, now + std::min(inAmount, room));
}

void RaiseBestLevel(int32_t inLevel) {
    if (inLevel > Read(kBestLevel)) lj::ProgressStore::Current().SetInt(kBestLevel, inLevel);
}

std::array<Run, kBestRuns> BestRuns() {
    std::array<Run, kBestRuns> runs{};
    lj::ProgressStore& store = lj::ProgressStore::Current();
    for (int i = 0; i < kBestRuns; ++i) {
        Run& run = runs[static_cast<size_t>(i)];
        run.level = std::max(0, store.GetInt(RunKey(i + 1, "LEVEL"), 0));
        run.seconds = std::max(0, store.GetInt(RunKey(i + 1, "SECONDS"), 0));
        run.coins = std::max(0, store.GetInt(RunKey(i + 1, "COINS"), 0));
    }
    // A list edited by hand, or cut short by a crash, still reads in order.
    std::stable_sort(runs.begin(), runs.end(), Better);
    return runs;
}

int Enter(const Run& inRun) {
    if (inRun.level <= 0) return 0;
    std::array<Run, kBestRuns> runs = BestRuns();
    const auto at = std::find_if(runs.begin(), runs.end(), [&](const Run& r) { return Better(inRun, r); });
    if (at == runs.end()) return 0;
    // Moves this place and those after it down by one, dropping the last. A run entering at index
    // 1 shifts 1 to 3 into 2 to 4.
    std::move_backward(at, runs.end() - 1, runs.end());
    *at = inRun;
    lj::ProgressStore& store = lj::ProgressStore::Current();
    for (int i = 0; i < kBestRuns; ++i) {
        const Run& run = runs[static_cast<size_t>(i)];
        store.SetInt(RunKey(i + 1, "LEVEL"), run.level);
        store.SetInt(RunKey(i + 1, "SECONDS"), run.seconds);
        store.SetInt(RunKey(i + 1, "COINS"), run.coins);
    }
    return static_cast<int>(at - runs.begin()) + 1;
}

std::string FormatDuration(int32_t inSeconds) {
    const int32_t total = std::max(0, inSeconds);
    char text[32];
    // Units below the second one are cut, not rounded: 3725 s reads "1h 02m".
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%dh %02dm", total / 3600, total / 60 % 60);
    else if (total >= 60)
        std::snprintf(text, sizeof text, "%dm %02ds", total / 60, total % 60);
    else
        std::snprintf(text, sizeof text, "%ds", total);
    return text;
}

} // namespace PlayStats
