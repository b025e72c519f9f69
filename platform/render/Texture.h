#pragma once

#include "core/Math.h"

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace lj {

// An image for materials and the canvas: pixels on the CPU, rows from the top. The GL renderer
// uploads it the first time it is drawn and again after every MarkChanged(); a painted image's
// pixels are dropped once uploaded (the driver keeps its own copy) and painted again if read. A render
// target has no CPU pixels: a camera draws into it on the GPU (the minimap) and materials or
// canvas images show it like any other texture.
//
// Textures are shared: materials and the game's texture lists hold std::shared_ptr<Texture>, so
// a texture lives as long as anything still shows it. Main thread only, but for its painter when
// painted ahead (PaintAhead).
class Texture {
public:
    enum class Filter { Linear, Nearest };
    enum class Wrap { Repeat, Clamp };
    // Rgba8: four bytes a pixel. Alpha8: one byte of coverage a pixel, drawn as white with that
    // alpha (glyph atlases: a quarter of the memory).
    enum class Format { Rgba8, Alpha8 };
    // Paints one pixel: colour in 0..1 at the pixel's centre, inU and inV in 0..1 from the top-left.
    using Painter = std::function<Vec4(float inU, float inV)>;

    static constexpr int kMaxSize = 4096;

    // inWidth x inHeight transparent black pixels. Sizes outside [1, kMaxSize] are clamped with a
    // warning in the log.
    Texture(std::string inName, int inWidth, int inHeight, Format inFormat = Format::Rgba8);
    // An image painted by inPainter the first time its pixels are needed (read, written or
    // uploaded), not now: a scene can describe all its surfaces at start-up and pay only for
    // those it shows, when it first shows them. inPainter must not touch the texture itself; an
    // Alpha8 texture keeps the alpha it paints.
    Texture(std::string inName, int inWidth, int inHeight, Painter inPainter, Format inFormat = Format::Rgba8);

    // A GPU-only texture of that size for a camera to draw into.
    static std::shared_ptr<Texture> RenderTarget(std::string inName, int inWidth, int inHeight);

    const std::string& Name() const { return m_name; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsRenderTarget() const { return m_isRenderTarget; }
    Format GetFormat() const { return m_format; }
    // 4 for Rgba8, 1 for Alpha8.
    int BytesPerPixel() const { return m_format == Format::Alpha8 ? 1 : 4; }

    // Width * Height * BytesPerPixel() bytes, row 0 at the top (RGBA, or coverage for Alpha8).
    // Empty for a render target. A texture still waiting for its painter is painted first.
    const std::vector<uint8_t>& Pixels() const;
    // Write access; call MarkChanged() afterwards so the GPU copy follows.
    std::vector<uint8_t>& EditPixels();
    // False while a painter has yet to run for the first time or to finish (see the painter
    // constructor); pixels dropped since (DropPixels) are painted again on the reading thread.
    bool IsPainted() const;
    // Runs the painter on a worker thread now, so that the pixels are ready when first needed
    // without the main thread painting them (a splash gets a scene's surfaces ready this way).
    // Reading or uploading the pixels before it is done waits for it. Nothing when painted (or
    // painted and dropped since) or already painting; the texture waits for its painter before it
    // goes.
    void PaintAhead() const;
    // True while the painter runs ahead and has not finished.
    bool IsPaintingAhead() const;
    // Colours in 0..1 (an Alpha8 pixel reads white with its coverage as alpha, and stores the
    // alpha it is given). Reads outside the image return transparent black; writes outside are
    // ignored.
    Vec4 GetPixel(int inX, int inY) const;
    void SetPixel(int inX, int inY, const Vec4& inColor);

    // Frees the CPU pixels once the GPU holds its copy, when the painter can make them again: any
    // later read paints them anew on the calling thread (after a lost context, say). Pixels
    // written by hand (EditPixels, SetPixel) are kept, unless OwnerRemakesIt. True when they were
    // dropped.
    bool DropPixels() const;
    // What the GPU holds is all that is needed: the texture's owner makes a new texture should that
    // copy be lost (a glyph atlas, baked again), so pixels written by hand go too once uploaded.
    // Read after that, the texture is empty (transparent black), with a line in the log.
    void OwnerRemakesIt() { m_ownerRemakes = true; }
    // The pixels were dropped and not needed since.
    bool PixelsDropped() const;

    // True when some texel is not fully opaque (always for Alpha8, never for a render target):
    // surfaces showing it must cut those texels away. Read from the pixels once per revision, so
    // it is known before the texture is uploaded; a texture still waiting for its painter is
    // painted first.
    bool HasSeeThroughTexels() const;

    // Bumps the revision: the renderer uploads the pixels again before the next draw.
    void MarkChanged() { ++m_revision; }
    uint32_t Revision() const { return m_revision; }
    // Unique for the process; never reused, so a renderer can key GPU copies by it.
    uint64_t Id() const { return m_id; }

    Filter GetFilter() const { return m_filter; }
    void SetFilter(Filter inFilter) { m_filter = inFilter; }
    Wrap GetWrap() const { return m_wrap; }
    void SetWrap(Wrap inWrap) { m_wrap = inWrap; }
    // Smaller copies for far, slanted surfaces (linear filtering only). Worth their third more
    // memory on surfaces of the world; an image always drawn at its own size (text) needs none.
    bool HasMipmaps() const { return m_mipmaps && m_filter == Filter::Linear && !m_isRenderTarget; }
    void SetMipmaps(bool inMipmaps) { m_mipmaps = inMipmaps; }

    // --- procedural images (the repo ships no image files) ---
    // Seeds feed a local hash, not lj::Random, so making textures never changes the game's draws.
    static std::shared_ptr<Texture> Solid(std::string inName, const Vec4& inColor, int inSize = 4);
    static std::shared_ptr<Texture> Checker(std::string inName, const Vec4& inA, const Vec4& inB, int inSize = 64,
                                            int inCells = 8);
    // Smooth value noise between two colours; inScale is the number of noise cells across.
    // Every generator paints on first use (see the painter constructor).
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
    // Tileable cloud density as Alpha8 coverage: broad value noise with a finer layer at three
    // times its scale over it, so a sky reads both from one lookup.
    static std::shared_ptr<Texture> Clouds(std::string inName, int inSize = 256, float inScale = 6.0f,
                                           uint32_t inSeed = 29);

private:
    struct RenderTargetTag {};
    Texture(std::string inName, int inWidth, int inHeight, RenderTargetTag);
    // Runs the painter if its pixels are not there (not painted yet, or dropped), or waits for it
    // when painting ahead. The pixels are
    // the texture's contents, whenever they are made, so a const read may make them.
    void Paint() const;
    void PaintWith(const Painter& inPainter) const;

    std::string m_name;
    int m_width = 1;
    int m_height = 1;
    bool m_isRenderTarget = false;
    Format m_format = Format::Rgba8;
    mutable std::vector<uint8_t> m_pixels;
    // What paints the pixels, kept once they are painted so that they can be dropped and painted
    // again (DropPixels); gone once they are written by hand. Shared with a painting ahead.
    mutable std::shared_ptr<const Painter> m_painter;
    // The painter has run (or runs ahead) for the pixels held; false again once they are dropped,
    // which leaves m_paintedBefore.
    mutable bool m_painted = false;
    mutable bool m_paintedBefore = false;
    bool m_ownerRemakes = false;
    // Dropped for good (OwnerRemakesIt), and said so once when read after.
    mutable bool m_gone = false;
    mutable bool m_warnedGone = false;
    // The painter's run on a worker thread (PaintAhead); it alone writes m_pixels until done.
    mutable std::future<void> m_painting;
    uint32_t m_revision = 0;
    // HasSeeThroughTexels' answer, for the revision it was read at (none yet: the one before 0).
    mutable uint32_t m_seeThroughRevision = ~0u;
    mutable bool m_seeThrough = false;
    uint64_t m_id = 0;
    Filter m_filter = Filter::Linear;
    Wrap m_wrap = Wrap::Repeat;
    bool m_mipmaps = true;
};

} // namespace lj
