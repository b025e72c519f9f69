#pragma once

#include "core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lj {

// An image for materials and the canvas: RGBA8 pixels kept on the CPU, rows from the top. The GL
// renderer uploads it the first time it is drawn and again after every MarkChanged(). A render
// target has no CPU pixels: a camera draws into it on the GPU (the minimap) and materials or
// canvas images show it like any other texture.
//
// Textures are shared: materials and the game's texture lists hold std::shared_ptr<Texture>, so
// a texture lives as long as anything still shows it.
class Texture {
public:
    enum class Filter { Linear, Nearest };
    enum class Wrap { Repeat, Clamp };

    static constexpr int kMaxSize = 4096;

    // inWidth x inHeight transparent black pixels. Sizes outside [1, kMaxSize] are clamped with a
    // warning in the log.
    Texture(std::string inName, int inWidth, int inHeight);

    // A GPU-only texture of that size for a camera to draw into.
    static std::shared_ptr<Texture> RenderTarget(std::string inName, int inWidth, int inHeight);

    const std::string& Name() const { return m_name; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsRenderTarget() const { return m_isRenderTarget; }

    // Width * Height * 4 bytes, RGBA, row 0 at the top. Empty for a render target.
    const std::vector<uint8_t>& Pixels() const { return m_pixels; }
    // Write access; call MarkChanged() afterwards so the GPU copy follows.
    std::vector<uint8_t>& EditPixels() { return m_pixels; }
    // Colours in 0..1. Reads outside the image return transparent black; writes outside are ignored.
    Vec4 GetPixel(int inX, int inY) const;
    void SetPixel(int inX, int inY, const Vec4& inColor);

    // Bumps the revision: the renderer uploads the pixels again before the next draw.
    void MarkChanged() { ++m_revision; }
    uint32_t Revision() const { return m_revision; }
    // Unique for the process; never reused, so a renderer can key GPU copies by it.
    uint64_t Id() const { return m_id; }

    Filter GetFilter() const { return m_filter; }
    void SetFilter(Filter inFilter) { m_filter = inFilter; }
    Wrap GetWrap() const { return m_wrap; }
    void SetWrap(Wrap inWrap) { m_wrap = inWrap; }

    // --- procedural images (the repo ships no image files) ---
    // Seeds feed a local hash, not lj::Random, so making textures never changes the game's draws.
    static std::shared_ptr<Texture> Solid(std::string inName, const Vec4& inColor, int inSize = 4);
    static std::shared_ptr<Texture> Checker(std::string inName, const Vec4& inA, const Vec4& inB, int inSize = 64,
                                            int inCells = 8);
    // Smooth value noise between two colours; inScale is the number of noise cells across.
    static std::shared_ptr<Texture> Noise(std::string inName, const Vec4& inA, const Vec4& inB, int inSize = 128,
                                          float inScale = 8.0f, uint32_t inSeed = 1);
    // Top row inTop, bottom row inBottom.
    static std::shared_ptr<Texture> Gradient(std::string inName, const Vec4& inTop, const Vec4& inBottom,
                                             int inWidth = 4, int inHeight = 128);
    // The side of a floating ledge: layered rock with a grass lip along the top edge (v = 0).
    static std::shared_ptr<Texture> GrassOnRock(std::string inName, int inSize = 256, uint32_t inSeed = 7);
    // Short bright grass, tileable: the top of a ledge.
    static std::shared_ptr<Texture> Grass(std::string inName, int inSize = 256, uint32_t inSeed = 11);
    // A crate face: inPlanks horizontal planks with grain, gaps and a darker frame.
    static std::shared_ptr<Texture> WoodPlanks(std::string inName, int inSize = 256, int inPlanks = 4,
                                               uint32_t inSeed = 3);
    // Warm polished gold with soft highlights, for coins.
    static std::shared_ptr<Texture> Gold(std::string inName, int inSize = 128, uint32_t inSeed = 5);
    // A tinted, lightly shaded cloth or skin texture for the character's parts.
    static std::shared_ptr<Texture> Fabric(std::string inName, const Vec4& inColor, int inSize = 64,
                                           uint32_t inSeed = 9);
    // A soft white disc fading to transparent at the edge: particles, blob shadows, glows.
    static std::shared_ptr<Texture> SoftDisc(std::string inName, int inSize = 64);

private:
    struct RenderTargetTag {};
    Texture(std::string inName, int inWidth, int inHeight, RenderTargetTag);

    std::string m_name;
    int m_width = 1;
    int m_height = 1;
    bool m_isRenderTarget = false;
    std::vector<uint8_t> m_pixels;
    uint32_t m_revision = 0;
    uint64_t m_id = 0;
    Filter m_filter = Filter::Linear;
    Wrap m_wrap = Wrap::Repeat;
};

} // namespace lj
