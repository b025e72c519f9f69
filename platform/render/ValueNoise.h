#pragma once

#include <cstdint>

namespace lj {

// Smooth 2D value noise that tiles: the lattice wraps every inPeriod cells, so an image filled
// with At(x / size * period, ...) repeats without a seam. Deterministic for a seed; used by the
// procedural textures and the sky, never by the game's random draws.
class ValueNoise {
public:
    ValueNoise(uint32_t inSeed, int inPeriodX, int inPeriodY);

    // 0..1, continuous, with the lattice at whole numbers.
    float At(float inX, float inY) const;
    // Sum of inOctaves layers, each twice as fine and half as strong, normalised to 0..1.
    float Fractal(float inX, float inY, int inOctaves) const;
    // 0..1 from a lattice point, without smoothing.
    float Cell(int inX, int inY) const;

    static float Hash(uint32_t inX, uint32_t inY, uint32_t inSeed);

private:
    uint32_t m_seed;
    int m_periodX;
    int m_periodY;
};

} // namespace lj
