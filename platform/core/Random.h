#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace lj {

// The one random generator of the process. The game never seeds it; the application may,
// for reproducible runs. Integer draws exclude the upper bound, real draws include both ends.
// Main thread only.
class Random {
public:
    static void Seed(uint32_t inSeed);
    // The whole state of the generator, to go on later with exactly the same draws (a replay).
    static void SaveState(std::vector<uint32_t>& outState);
    // False, leaving the generator as it was, for a state SaveState did not make.
    static bool LoadState(const std::vector<uint32_t>& inState);
    // A whole number in [inMin, inMax); inMin when the range is empty.
    static int Range(int inMin, int inMax);
    // A real number in [inMin, inMax].
    static float Range(float inMin, float inMax);
    static float Value() { return Range(0.0f, 1.0f); }

private:
    static std::mt19937& Engine();
};

} // namespace lj
