/*
 * Asks the C library for the zone offset at the instant just read, so daylight saving counts; zero
 * if that fails.
 */
#include "RealWallClock.h"

#include <ctime>

namespace lj {

WallTime RealWallClock::Now() const {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    long offsetSeconds = 0;
    if (localtime_r(&seconds, &local) != nullptr) offsetSeconds = local.tm_gmtoff;
    return {now, std::chrono::minutes(offsetSeconds / 60)};
}

} // namespace lj
