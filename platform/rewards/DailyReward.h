#pragma once

#include <cstdint>
#include <string>

namespace lj {

// One day's prize on the daily-reward calendar.
struct DailyReward {
    // What is given, as the word shown next to the amount ("COINS").
    std::string unit;
    // How many; below 1 the reward is shown by its unit alone.
    int32_t amount = 0;
    // The sprite shown in the reward pop-up (a name the renderer resolves).
    std::string picture;
};

} // namespace lj
