#pragma once

#include "WallClock.h"

namespace lj {

// A clock that stands still until told: tests set the moment, move it on by hours, or change the
// time zone as a travelling player would.
class FixedWallClock final : public WallClock {
public:
    explicit FixedWallClock(WallTime inNow) : m_now(inNow) {}

    WallTime Now() const override { return m_now; }
    void Set(WallTime inNow) { m_now = inNow; }
    void Advance(std::chrono::system_clock::duration inBy) { m_now.utc += inBy; }
    void SetUtcOffset(std::chrono::minutes inOffset) { m_now.utcOffset = inOffset; }

private:
    WallTime m_now;
};

} // namespace lj
