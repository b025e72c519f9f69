#pragma once

#include <cstdint>
#include <limits>

// A stored count or purse plus a change, kept inside the stored integer's range: a damaged store
// holding a value near the limit must not make a reward overflow.
inline int32_t ClampedSum(int32_t inValue, int64_t inChange) {
    const int64_t sum = static_cast<int64_t>(inValue) + inChange;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}
