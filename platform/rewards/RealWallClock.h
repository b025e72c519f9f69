#pragma once

#include "WallClock.h"

namespace lj {

// The system's clock and its local time zone.
class RealWallClock final : public WallClock {
public:
    WallTime Now() const override;
};

} // namespace lj
