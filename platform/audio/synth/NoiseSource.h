#pragma once

#include <cstdint>

namespace lj {

// White noise from its own small generator: the same seed gives the same sound on every run and
// never touches the game's shared random generator.
class NoiseSource {
public:
    explicit NoiseSource(uint32_t inSeed = 0x9e3779b9u) : m_state(inSeed != 0 ? inSeed : 1u) {}

    // The next sample, uniform in [-1, 1].
    float Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(m_state) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t m_state;
};

} // namespace lj
