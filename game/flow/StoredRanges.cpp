/*
 * Brings stored integers into a usable range and logs each correction once. Both readers return a
 * good value untouched; otherwise they ask FirstReport whether to warn, then return the
 * replacement without writing it back.
 */
#include "StoredRanges.h"

#include "PreferenceManager.h"

#include "core/Log.h"
#include "storage/ProgressStore.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

namespace {

// Whether this key's value was already reported for the current store.
bool FirstReport(std::string_view inKey, int32_t inValue) {
    static uint64_t s_generation = 0;
    static std::set<std::pair<std::string, int32_t>> s_reported;
    // A new store generation empties the set, so the same bad value is reported again for another
    // store.
    if (s_generation != lj::ProgressStore::CurrentGeneration()) {
        s_generation = lj::ProgressStore::CurrentGeneration();
        s_reported.clear();
    }
    return s_reported.emplace(std::string(inKey), inValue).second;
}

} // namespace

int32_t StoredInRange(std::string_view inKey, int32_t inValue, int32_t inLow, int32_t inHigh) {
    // std::clamp needs low <= high; PlayableLevelNumber(0) therefore yields 1.
    if (inHigh < inLow) inHigh = inLow;
    if (inValue >= inLow && inValue <= inHigh) return inValue;
    const int32_t used = std::clamp(inValue, inLow, inHigh);
    if (FirstReport(inKey, inValue))
        lj::Log::Warning("stored \"{}\" = {} is outside {}..{}; using {}", inKey, inValue, inLow, inHigh, used);
    return used;
}

int32_t StoredIndex(std::string_view inKey, int32_t inValue, size_t inCount) {
    // The sign is tested first because -1 cast to size_t would be huge. An empty list also gives
    // 0, so callers must not index one.
    if (inValue >= 0 && static_cast<size_t>(inValue) < inCount) return inValue;
    if (FirstReport(inKey, inValue))
        lj::Log::Warning("stored \"{}\" = {} is not one of the {} entries; using the first", inKey, inValue, inCount);
    return 0;
}

int32_t PlayableLevelNumber(int32_t inMaxRank) {
    return StoredInRange("LEVEL", PreferenceManager::LevelNumber(), 1, inMaxRank);
}
