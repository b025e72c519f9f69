#pragma once

#include <string_view>

namespace lj {

// Values from outside (authored settings, a caller's argument) held to their limits, all one way:
// a number inside inMin..inMax is kept as it is; any other is replaced, with one warning line that
// says which value it was, its limits and what is used instead:
//   "<inOwner>: <inWhat> <value> is outside <min>..<max>; <used> is used"
// inWhat names the value ("trail start width"); inOwner, when given, the object it belongs to.

// Replaced by inFallback: a default, or the value kept so far.
float InRangeOr(float inValue, float inMin, float inMax, float inFallback, std::string_view inWhat,
                std::string_view inOwner = {});
int InRangeOr(int inValue, int inMin, int inMax, int inFallback, std::string_view inWhat,
              std::string_view inOwner = {});
// Replaced by the nearer limit.
int ClampedToRange(int inValue, int inMin, int inMax, std::string_view inWhat, std::string_view inOwner = {});

} // namespace lj
