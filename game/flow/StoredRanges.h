#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Stored numbers as their readers can use them. A tampered file, a flipped bit or a store written
// by a build with other limits may hold any integer; a reader that loops, indexes or builds from a
// stored number reads it through one of these. A value brought into range is logged once per key,
// value and store, however often it is read; what is stored stays as it was.

// inValue kept inside [inLow, inHigh].
int32_t StoredInRange(std::string_view inKey, int32_t inValue, int32_t inLow, int32_t inHigh);

// inValue as an index into a list of inCount entries; the first entry for anything outside it.
int32_t StoredIndex(std::string_view inKey, int32_t inValue, size_t inCount);

// The stored level number as the generator can build it: 1 up to inMaxRank.
int32_t PlayableLevelNumber(int32_t inMaxRank);
