#include "Random.h"

#include <sstream>

namespace lj {

std::mt19937& Random::Engine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

void Random::Seed(uint32_t inSeed) { Engine().seed(inSeed); }

// The standard library writes and reads the engine's state as text; it is kept as the numbers.
void Random::SaveState(std::vector<uint32_t>& outState) {
    std::stringstream text;
    text << Engine();
    outState.clear();
    uint64_t word = 0;
    while (text >> word) outState.push_back(static_cast<uint32_t>(word));
}

bool Random::LoadState(const std::vector<uint32_t>& inState) {
    std::vector<uint32_t> current;
    SaveState(current);
    if (inState.size() != current.size()) return false;
    std::stringstream text;
    for (const uint32_t word : inState) text << word << ' ';
    std::mt19937 engine;
    text >> engine;
    if (text.fail()) return false;
    Engine() = engine;
    return true;
}

int Random::Range(int inMin, int inMax) {
    if (inMax <= inMin) return inMin;
    // Rejection keeps every value equally likely; the standard distributions differ between
    // library versions, and a seed must give the same level everywhere.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(inMax) - inMin);
    // Callers draw from the same range many times in a row (a level's cells): the limit, a
    // division, is kept for the last span.
    static uint32_t lastSpan = 0;
    static uint32_t lastLimit = 0;
    if (span != lastSpan) {
        lastSpan = span;
        lastLimit = UINT32_MAX - UINT32_MAX % span;
    }
    const uint32_t limit = lastLimit;
    uint32_t draw;
    do draw = Engine()();
    while (draw >= limit);
    return static_cast<int>(static_cast<int64_t>(inMin) + draw % span);
}

float Random::Range(float inMin, float inMax) {
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 reaches both ends exactly.
    const uint32_t bits = Engine()() >> 8;
    const float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
    return inMin + (inMax - inMin) * t;
}

} // namespace lj
