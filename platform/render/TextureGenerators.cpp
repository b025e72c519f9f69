// The procedural images of Texture: the game ships no image files, so every surface is painted here.
// Each generator only describes its image: the painter captures what it needs by value and runs
// when the pixels are first needed.
#include "Texture.h"
#include "ValueNoise.h"

#include <algorithm>
#include <cmath>

namespace lj {

namespace {

// Unclamped linear blend: inT 0 gives inA, 1 gives inB, and values outside 0..1 run past them, so
// callers keep their weights in range.
Vec3 Mix(const Vec3& inA, const Vec3& inB, float inT) { return inA + (inB - inA) * inT; }

// Eased 0..1 ramp with flat ends. The edges must differ, as their distance is the divisor.
// SmoothStep(0.55, 1.0, 0.775) has t = 0.5 and returns 0.5.
float SmoothStep(float inEdge0, float inEdge1, float inX) {
    const float t = std::clamp((inX - inEdge0) / (inEdge1 - inEdge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Shared way in for the generators below. Rgba8 is the default; Clouds is the one that asks for
// another format.
std::shared_ptr<Texture> PaintTexture(std::string inName, int inWidth, int inHeight, Texture::Painter inPaint,
                                      Texture::Format inFormat = Texture::Format::Rgba8) {
    return std::make_shared<Texture>(std::move(inName), inWidth, inHeight, std::move(inPaint), inFormat);
}

} // namespace

std::shared_ptr<Texture> Texture::Solid(std::string inName, const Vec4& inColor, int inSize) {
    return PaintTexture(std::move(inName), inSize, inSize, [=](float, float) { return inColor; });
}

std::shared_ptr<Texture> Texture::Checker(std::string inName, const Vec4& inA, const Vec4& inB, int inSize,
                                          int inCells) {
    // Zero or negative counts become one cell, which paints the whole image in inA.
    const int cells = std::max(1, inCells);
    auto texture = PaintTexture(std::move(inName), inSize, inSize, [=](float u, float v) {
        const int cx = static_cast<int>(u * static_cast<float>(cells));
        const int cy = static_cast<int>(v * static_cast<float>(cells));
        // Cells whose column and row add up to an even number take inA. With 4 cells, u = 0.3 and
        // v = 0.6 fall in column 1, row 2; the sum 3 is odd, so inB.
        return ((cx + cy) & 1) == 0 ? inA : inB;
    });
    // Nearest filtering keeps the cell borders hard when the texture is magnified.
    texture->SetFilter(Filter::Nearest);
    return texture;
}

std::shared_ptr<Texture> Texture::Noise(std::string inName, const Vec4& inA, const Vec4& inB, int inSize, float inScale,
                                        uint32_t inSeed) {
    // The lattice can only wrap at a whole number of cells, so the scale is rounded: 4.6 gives 5,
    // and 0.3 rounds to 0 and is raised to 1.
    const int period = std::max(1, static_cast<int>(std::round(inScale)));
    const ValueNoise noise(inSeed, period, period);
    return PaintTexture(std::move(inName), inSize, inSize, [=](float u, float v) {
        // u and v from 0 to 1 cross exactly one period, so opposite edges of the image meet
        // without a seam.
        const float n = noise.Fractal(u * static_cast<float>(period), v * static_cast<float>(period), 4);
        return inA + (inB - inA) * n;
    });
}

std::shared_ptr<Texture> Texture::Gradient(std::string inName, const Vec4& inTop, const Vec4& inBottom, int inWidth,
                                           int inHeight) {
    auto texture = PaintTexture(std::move(inName), inWidth, inHeight,
                                [=](float, float v) { return inTop + (inBottom - inTop) * v; });
    // Top and bottom differ, so repeating would let filtering bleed one into the other at the
    // edges.
    texture->SetWrap(Wrap::Clamp);
    return texture;
}

std::shared_ptr<Texture> Texture::GrassOnRock(std::string inName, int inSize, uint32_t inSeed) {
    // Sampled at a fixed height, so this noise acts as a curve along u. Its 8 cells match the
    // factor 8 used on u below, which lets the lip tile sideways.
    const ValueNoise edge(inSeed, 8, 1);
    // Each layer gets its own seed offset; with a shared seed the layers would draw on the same
    // lattice values and their patterns could line up.
    const ValueNoise rock(inSeed + 17u, 6, 6);
    const ValueNoise strata(inSeed + 31u, 4, 4);
    const ValueNoise blades(inSeed + 47u, 64, 64);
    const Vec3 grassLight(0.55f, 0.82f, 0.30f);
    const Vec3 grassDark(0.30f, 0.62f, 0.20f);
    const Vec3 rockLight(0.72f, 0.62f, 0.50f);
    const Vec3 rockDark(0.47f, 0.38f, 0.31f);
    const Vec3 rockDeep(0.36f, 0.29f, 0.26f);
    return PaintTexture(std::move(inName), inSize, inSize, [=](float u, float v) {
        // A wavy lip of grass hangs over the rock, with tufts dripping a little further down.
        const float lip = 0.16f + 0.08f * edge.Fractal(u * 8.0f, 0.5f, 3) +
                          0.06f * std::max(0.0f, blades.Cell(static_cast<int>(u * 64.0f), 3) - 0.7f) * 3.0f;
        // The lip lies between 0.16 and about 0.294: up to 0.08 comes from the wave and up to
        // 0.054 from a tuft. A tuft appears only in those of the 64 columns whose cell value
        // exceeds 0.7.
        if (v < lip) {
            const float n = blades.Fractal(u * 64.0f, v * 64.0f, 2);
            Vec3 c = Mix(grassDark, grassLight, 0.35f + 0.65f * n);
            c *= 1.0f - 0.25f * SmoothStep(lip - 0.05f, lip, v); // the lip's curled-under edge
            return Vec4(c, 1.0f);
        }
        // Rock: horizontal strata bent by noise, cracks where the noise folds, darker toward the bottom.
        const float bend = strata.Fractal(u * 4.0f, v * 4.0f, 3);
        // Seven bands from top to bottom, each pushed up or down by as much as 1.6 band widths
        // where the noise bends it.
        const float band = 0.5f + 0.5f * std::sin((v * 7.0f + bend * 1.6f) * 6.2831853f);
        const float grain = rock.Fractal(u * 6.0f, v * 6.0f, 4);
        // The weights add up to 1 at most, so the blend stays between the two rock colours.
        Vec3 c = Mix(rockDark, rockLight, 0.25f + 0.45f * band + 0.3f * grain);
        // Cracks follow the contour where the noise passes 0.5; the 0.025 tolerance sets their
        // thickness. The factor 12 is two whole periods of this 6-cell lattice, so the cracks
        // still tile across u.
        const float crack = std::abs(rock.At(u * 12.0f + 3.0f, v * 12.0f) - 0.5f);
        if (crack < 0.025f) c *= 0.72f;
        // The darkening starts at v = 0.55 and reaches 60% of rockDeep at the bottom edge.
        c = Mix(c, rockDeep, SmoothStep(0.55f, 1.0f, v) * 0.6f);
        // The grass shades the rock just below it.
        c *= 0.78f + 0.22f * SmoothStep(lip, lip + 0.08f, v);
        return Vec4(c, 1.0f);
    });
}

std::shared_ptr<Texture> Texture::Grass(std::string inName, int inSize, uint32_t inSeed) {
    const ValueNoise patches(inSeed, 4, 4);
    const ValueNoise blades(inSeed + 5u, 96, 96);
    const Vec3 light(0.58f, 0.85f, 0.32f);
    const Vec3 dark(0.33f, 0.66f, 0.22f);
    const Vec3 flower(0.98f, 0.95f, 0.70f);
    return PaintTexture(std::move(inName), inSize, inSize, [=](float u, float v) {
        const float p = patches.Fractal(u * 4.0f, v * 4.0f, 3);
        const float b = blades.At(u * 96.0f, v * 96.0f);
        // Broad patches weigh more than single blades, and the sum peaks at 1, so the colour stays
        // between dark and light.
        Vec3 c = Mix(dark, light, 0.3f + 0.5f * p + 0.2f * b);
        // A few tiny flowers.
        const float f = blades.Cell(static_cast<int>(u * 48.0f), static_cast<int>(v * 48.0f));
        // The cell value is constant over each square of a 48 by 48 grid, so a flower fills one
        // square. About 0.8% of the 2304 squares pass the threshold, roughly 18 flowers.
        if (f > 0.992f) c = flower;
        return Vec4(c, 1.0f);
    });
}

std::shared_ptr<Texture> Texture::WoodPlanks(std::string inName, int inSize, int inPlanks, uint32_t inSeed) {
    // At least one plank, since the count is also used as a noise period and to limit the plank
    // index.
    const int planks = std::max(1, inPlanks);
    const ValueNoise grain(inSeed, 2, 16);
    // One row per plank, so each plank gets a single tone of its own.
    const ValueNoise tone(inSeed + 9u, 1, planks);
    const Vec3 woodLight(0.86f, 0.62f, 0.36f);
    const Vec3 woodDark(0.62f, 0.40f, 0.21f);
    const Vec3 frame(0.52f, 0.33f, 0.17f);
    const Vec3 nail(0.35f, 0.35f, 0.38f);
    return PaintTexture(std::move(inName), inSize, inSize, [=](float u, float v) {
        const float border = 0.085f;
        // Distance to the nearest side of the image; below the border width the point belongs to
        // the frame.
        const float edge = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
        // Nails near the four corners of the frame.
        const float nu = std::min(u, 1.0f - u) - border * 0.5f;
        // Folding u and v about the middle lets one test serve all four corners. Each nail is
        // centred half a border, 0.0425, from both sides.
        const float nv = std::min(v, 1.0f - v) - border * 0.5f;
        // The limit is a squared radius of about 0.0158, so the nail fits inside the frame. This
        // must come before the frame test, which would otherwise paint over it.
        if (nu * nu + nv * nv < 0.00025f) return Vec4(nail, 1.0f);
        if (edge < border) {
            // Adding v to the first coordinate slants the frame's grain, setting it apart from the
            // planks.
            const float g = grain.Fractal(u * 2.0f + v * 30.0f, v * 2.0f, 3);
            Vec3 c = frame * (0.85f + 0.3f * g);
            c *= 0.8f + 0.2f * SmoothStep(0.0f, border * 0.5f, edge);
            return Vec4(c, 1.0f);
        }
        // Stretches the area inside the frame to 0..planks. With 4 planks, v = 0.4 gives 0.315 /
        // 0.83 * 4, about 1.52: plank 1, a little past its middle.
        const float pv = (v - border) / (1.0f - 2.0f * border) * static_cast<float>(planks);
        // At the inner edge of the lower frame pv can equal the plank count, so the index is held
        // to the last plank.
        const int index = std::min(planks - 1, static_cast<int>(pv));
        const float across = pv - static_cast<float>(index);
        // Grain runs along the plank: stretched noise plus fine rings.
        const float g = grain.Fractal(u * 2.0f, pv * 4.0f + static_cast<float>(index) * 0.37f, 4);
        // The noise value sets the phase of the sine, so the rings follow the contours of the
        // grain.
        const float rings = 0.5f + 0.5f * std::sin((g * 9.0f + across * 1.5f) * 6.2831853f);
        Vec3 c = Mix(woodDark, woodLight, 0.35f + 0.35f * rings * g + 0.3f * tone.Cell(0, index));
        // Dark gaps between planks, and a soft bevel.
        const float gap = std::min(across, 1.0f - across);
        // Brightness is 55% at a plank's edge and full from 8% of its width inward.
        c *= 0.55f + 0.45f * SmoothStep(0.0f, 0.08f, gap);
        return Vec4(c, 1.0f);
    });
}

std::shared_ptr<Texture> Texture::Gold(std::string inName, int inSize, uint32_t inSeed) {
    const ValueNoise sparkle(inSeed, 32, 32);
    const Vec3 deep(0.80f, 0.52f, 0.08f);
    const Vec3 bright(1.00f, 0.84f, 0.28f);
    const Vec3 shine(1.00f, 0.97f, 0.75f);
    auto texture = PaintTexture(std::move(inName), inSize, inSize, [=](float u, float v) {
        // Laid out for a coin's face: a raised rim, a recessed field and a raised star in the middle.
        const float dx = u - 0.5f;
        const float dy = v - 0.5f;
        // Scaled so that r is 1 at the middle of each side and about 1.41 in the corners.
        const float r = std::sqrt(dx * dx + dy * dy) * 2.0f;
        const float angle = std::atan2(dy, dx);
        // The cosine peaks five times per turn, making five points; the radius swings between 0.26
        // and 0.58.
        const float starRadius = 0.42f + 0.16f * std::cos(angle * 5.0f);
        float level = 0.55f;                               // the field
        if (r > 0.78f) level = 0.85f - 0.3f * (r - 0.78f); // the rim
        // The star reaches at most 0.522 after the 0.9 factor and the rim starts at 0.78, so the
        // two regions do not overlap.
        if (r < starRadius * 0.9f) level = 0.9f;           // the star
        const float n = sparkle.Fractal(u * 32.0f, v * 32.0f, 2);
        // The noise shifts the level by at most 0.075 either way, a faint grain over the relief.
        Vec3 c = Mix(deep, bright, std::clamp(level + 0.15f * (n - 0.5f), 0.0f, 1.0f));
        // A soft diagonal sheen sells the metal even without a highlight from the light.
        const float sheen = std::exp(-std::pow((u + v - 0.8f) * 4.0f, 2.0f));
        c = Mix(c, shine, 0.35f * sheen);
        return Vec4(c, 1.0f);
    });
    // The image is one coin face and not a tile, so opposite edges must not blend.
    texture->SetWrap(Wrap::Clamp);
    return texture;
}

std::shared_ptr<Texture> Texture::Fabric(std::string inName, const Vec4& inColor, int inSize, uint32_t inSeed) {
    const ValueNoise weave(inSeed, 32, 32);
    return PaintTexture(std::move(inName), inSize, inSize, [=](float u, float v) {
        const float n = weave.Fractal(u * 32.0f, v * 32.0f, 2);
        // Multiplying the two waves gives a woven checker of threads. 24 is a whole number of
        // waves, so the pattern tiles both ways.
        const float threads = 0.5f + 0.5f * std::sin(u * 6.2831853f * 24.0f) * std::sin(v * 6.2831853f * 24.0f);
        const float shade = 0.86f + 0.12f * n + 0.05f * threads;
        // Only the colour is shaded; the alpha passes through unchanged.
        return Vec4(Vec3(inColor) * shade, inColor.a);
    });
}

std::shared_ptr<Texture> Texture::SoftDisc(std::string inName, int inSize) {
    auto texture = PaintTexture(std::move(inName), inSize, inSize, [=](float u, float v) {
        const float dx = (u - 0.5f) * 2.0f;
        const float dy = (v - 0.5f) * 2.0f;
        const float r = std::sqrt(dx * dx + dy * dy);
        // Zero from r = 1 outward, so the corners are fully transparent. Squaring it below
        // tightens the glow: halfway out, 0.5 becomes 0.25.
        const float a = 1.0f - SmoothStep(0.0f, 1.0f, r);
        return Vec4(1.0f, 1.0f, 1.0f, a * a);
    });
    texture->SetWrap(Wrap::Clamp);
    return texture;
}

std::shared_ptr<Texture> Texture::Clouds(std::string inName, int inSize, float inScale, uint32_t inSeed) {
    // Rounded to whole cells as in Noise, so that both layers wrap at the image edges.
    const int period = std::max(1, static_cast<int>(std::round(inScale)));
    const ValueNoise noise(inSeed, period, period);
    const auto cells = static_cast<float>(period);
    return PaintTexture(
        std::move(inName), inSize, inSize,
        [=](float u, float v) {
            // The finer layer is offset so that its cells do not line up with the broad ones; its
            // last octave is left out, being finer than the texels can hold.
            const float fine = noise.Fractal((u * 3.0f + 0.31f) * cells, (v * 3.0f + 0.31f) * cells, 3);
            // The weights add up to 1, which keeps the density within 0..1.
            const float density = noise.Fractal(u * cells, v * cells, 4) * 0.65f + fine * 0.35f;
            // The density travels in alpha alone and the colour is constant, which is why a
            // one-channel format is enough.
            return Vec4(1.0f, 1.0f, 1.0f, density);
        },
        Format::Alpha8);
}

} // namespace lj
