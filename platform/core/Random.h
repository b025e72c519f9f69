#pragma once

#include <cstdint>
#include <random>

namespace lj {

// The one random generator of the process. The game never seeds it; the application may,
// for reproducible runs. Integer draws exclude the upper bound, real draws include both ends.
// Main thread only.
class Random {
public:
    static void Seed(uint32_t inSeed);
    // A whole number in [inMin, inMax); inMin when the range is empty.
    static int Range(int inMin, int inMax);
    // A real number in [inMin, inMax].
    static float Range(float inMin, float inMax);
    static float Value() { return Range(0.0f, 1.0f); }

private:
    static std::mt19937& Engine();
};

} // namespace lj
