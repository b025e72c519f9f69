/*
 * Turns a seed and a point into repeatable noise. Fractal layers several At calls, At blends the
 * four lattice values around the point, and Cell fetches each through Hash. Cell wraps coordinates
 * before hashing, so points one period apart get equal values and images tile.
 */
#include "ValueNoise.h"

#include <cmath>

namespace lj {

namespace {

// The C++ remainder keeps the sign of the value: with period 8, -1 gives -1, which becomes 7.
int Wrap(int inValue, int inPeriod) {
    const int r = inValue % inPeriod;
    return r < 0 ? r + inPeriod : r;
}

float Smooth(float inT) { return inT * inT * (3.0f - 2.0f * inT); }

} // namespace

ValueNoise::ValueNoise(uint32_t inSeed, int inPeriodX, int inPeriodY)
    : m_seed(inSeed), m_periodX(inPeriodX > 0 ? inPeriodX : 1), m_periodY(inPeriodY > 0 ? inPeriodY : 1) {}

float ValueNoise::Hash(uint32_t inX, uint32_t inY, uint32_t inSeed) {
    uint32_t h = inX * 0x8da6b343u ^ inY * 0xd8163841u ^ inSeed * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    // Only 24 bits are kept, as many as a float holds exactly; both 0 and 1 can occur.
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffffu);
}

float ValueNoise::Cell(int inX, int inY) const {
    return Hash(static_cast<uint32_t>(Wrap(inX, m_periodX)), static_cast<uint32_t>(Wrap(inY, m_periodY)), m_seed);
}

float ValueNoise::At(float inX, float inY) const {
    // Floor, not a cast, so that -0.25 lands in cell -1 with fraction 0.75.
    const float fx = std::floor(inX);
    const float fy = std::floor(inY);
    const int x = static_cast<int>(fx);
    const int y = static_cast<int>(fy);
    const float tx = Smooth(inX - fx);
    const float ty = Smooth(inY - fy);
    const float a = Cell(x, y);
    const float b = Cell(x + 1, y);
    const float c = Cell(x, y + 1);
    const float d = Cell(x + 1, y + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float ValueNoise::Fractal(float inX, float inY, int inOctaves) const {
    float sum = 0.0f;
    float weight = 1.0f;
    float total = 0.0f;
    float scale = 1.0f;
    for (int i = 0; i < inOctaves; ++i) {
        // Each octave keeps tiling: its period doubles with its frequency.
        ValueNoise octave(m_seed + static_cast<uint32_t>(i) * 101u, m_periodX << i, m_periodY << i);
        sum += octave.At(inX * scale, inY * scale) * weight;
        total += weight;
        weight *= 0.5f;
        scale *= 2.0f;
    }
    // With no octaves the total is zero, and the result is 0 instead of a division by zero.
    return total > 0.0f ? sum / total : 0.0f;
}

} // namespace lj
