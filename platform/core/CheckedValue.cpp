/*
 * Returns a number unchanged when it lies within its limits, both ends included; otherwise logs
 * through the shared WarnOutside and returns a replacement. The replacement is settled before the
 * warning, so the logged line names the value the caller gets.
 */
#include "CheckedValue.h"

#include "Log.h"

#include <algorithm>
#include <cmath>

namespace lj {

namespace {

template <class T>
void WarnOutside(T inValue, T inMin, T inMax, T inUsed, std::string_view inWhat, std::string_view inOwner) {
    if (inOwner.empty())
        Log::Warning("{} {} is outside {}..{}; {} is used", inWhat, inValue, inMin, inMax, inUsed);
    else
        Log::Warning("\"{}\": {} {} is outside {}..{}; {} is used", inOwner, inWhat, inValue, inMin, inMax, inUsed);
}

} // namespace

float InRangeOr(float inValue, float inMin, float inMax, float inFallback, std::string_view inWhat,
                std::string_view inOwner) {
    // NaN and infinities take the fallback even when a limit is itself infinite. The fallback is
    // returned unchecked.
    if (std::isfinite(inValue) && inValue >= inMin && inValue <= inMax) return inValue;
    WarnOutside(inValue, inMin, inMax, inFallback, inWhat, inOwner);
    return inFallback;
}

int InRangeOr(int inValue, int inMin, int inMax, int inFallback, std::string_view inWhat, std::string_view inOwner) {
    if (inValue >= inMin && inValue <= inMax) return inValue;
    WarnOutside(inValue, inMin, inMax, inFallback, inWhat, inOwner);
    return inFallback;
}

int ClampedToRange(int inValue, int inMin, int inMax, std::string_view inWhat, std::string_view inOwner) {
    if (inValue >= inMin && inValue <= inMax) return inValue;
    // With limits 0 and 10, 12 becomes 10 and -3 becomes 0; inMin must not exceed inMax.
    const int clamped = std::clamp(inValue, inMin, inMax);
    WarnOutside(inValue, inMin, inMax, clamped, inWhat, inOwner);
    return clamped;
}

} // namespace lj
