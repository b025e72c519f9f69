#pragma once

#include "WallClock.h"

#include <optional>
#include <string>
#include <string_view>

namespace lj {

// The moment as local ISO 8601 text with seven digits of fractional seconds and the zone offset:
// 2019-03-01T18:04:05.0000000+02:00. Always the same form whatever the device's locale.
std::string FormatIsoTimestamp(const WallTime& inTime);

// Reads such a text back to the instant it names. Accepts 0 to 9 fraction digits, an offset of
// +hh:mm, -hh:mm or Z, and no offset (then inAssumedOffset, the device's own, is taken). Anything
// else, a date or time that does not exist, or a year outside 1900..2200, gives nothing.
std::optional<WallTime> ParseIsoTimestamp(std::string_view inText, std::chrono::minutes inAssumedOffset);

} // namespace lj
