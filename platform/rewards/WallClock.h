#pragma once

#include <chrono>

namespace lj {

// A moment by the device's calendar clock: the instant, and the local time zone's offset from
// UTC at that instant (what the player's clock shows is utc + offset).
struct WallTime {
    std::chrono::system_clock::time_point utc;
    std::chrono::minutes utcOffset{0};
};

// Calendar time (not game time): what day rewards and other once-a-day things go by. Real on a
// device, fixed and settable in tests. Main thread only.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual WallTime Now() const = 0;
};

} // namespace lj
