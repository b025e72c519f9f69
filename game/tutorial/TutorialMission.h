#pragma once

#include <cstdint>

// The first missions with the tutorial switch on: where the hints show, the way to the box is
// marked, and a lip over open sky and a jump a little short of a higher ledge are forgiven.
constexpr int32_t kTutorialLastLevel = 3; // the stored level number up to which they last

// Read from the store each time, so turning the switch off ends them at once.
bool InTutorialMission();
