#pragma once

#include "Texture.h"
#include "core/FileView.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct stbtt_fontinfo;

namespace lj {

// One glyph of an atlas: where it sits in the atlas image and where its quad goes relative to the
// pen on the baseline, in the atlas's pixels.
struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // atlas texture coordinates
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // quad corners from the pen (y down)
    float advance = 0;
};

// The glyphs of a font rendered at one pixel size into one image (Alpha8 coverage, no mipmaps:
// text is drawn at, or close to, the size it was rendered at).
struct GlyphAtlas {
    int pixelSize = 0;
    float ascent = 0;  // above the baseline, pixels
    float descent = 0; // below it (negative), pixels
    float lineGap = 0;
    float kerningScale = 0;
    std::shared_ptr<Texture> texture;
    std::vector<Glyph> glyphs; // by FontGlyphIndex()
    // Every covered character, or ASCII alone (the others have empty glyphs).
    bool extended = false;
    uint64_t lastUse = 0;
    uint64_t lastFrame = 0; // the frame it was last handed out in
};

// A TrueType font (DejaVu Sans by default) and its atlases, made on first use: one per pixel
// size up to kExactUpTo, and above it one per step of a ladder (see AtlasSize). Covers Latin text
// (English, Spanish, German), arrows, a check mark and a few symbols; other characters show as
// '?'. Sizes above kMaxAtlasSize are drawn from that atlas scaled up.
// An atlas holds ASCII alone until text of its size needs more: a quarter of the glyphs to bake
// and to keep for an interface in English.
// Main thread only; keeps at most kMaxAtlases atlases, dropping the least recently used, but
// never one already handed out in the current frame (text drawn from it earlier in the frame
// would show another size's glyphs): a frame with more sizes than that borrows for the rest.
//
// Text that grows or shrinks in an animation asks for a new size every frame. Once frames are
// counted (BeginFrame), a size asked for in one frame only borrows the nearest atlas already
// made, and gets its own when it is asked for again in the next frame: an animation bakes
// nothing, and text at rest is drawn from its exact size one frame later.
class Font {
public:
    static constexpr int kMaxAtlasSize = 96;
    static constexpr int kMaxAtlases = 12;
    static constexpr int kMinAtlasSize = 4;
    static constexpr int kExactUpTo = 24;

    // The size of the atlas text inPixelSize tall is drawn from. Up to kExactUpTo its own, where a
    // pixel shows; above, the next step of a ladder about 15 % apart, scaled down by at most an
    // eighth. A screen's labels, each fitted to its box, are then drawn from a few atlases, not
    // from one for every size they came to (megabytes of atlases, and a bake each).
    static int AtlasSize(int inPixelSize);

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads a .ttf file. False, with a log line, when it is missing or not a font.
    bool Load(const std::string& inPath);
    // Tries inPreferred, then the fonts every Debian install of the game has.
    bool LoadDefault(const std::string& inPreferred = std::string());
    bool IsLoaded() const { return m_info != nullptr; }

    // The atlas for text inPixelSize pixels tall (of AtlasSize(inPixelSize)), or a borrowed one
    // of another size (see above: check its pixelSize). The reference stays valid
    // until the next call. Needs IsLoaded().
    // inExtended: the text has characters beyond ASCII.
    const GlyphAtlas& Atlas(int inPixelSize, bool inExtended = true);
    // Starts the next frame of text (the canvas calls it once per drawn frame). Until the first
    // call every size is baked when it is first asked for.
    void BeginFrame() { ++m_frame; }
    // Drops every atlas, to be baked again when next asked for: their textures keep no pixels once
    // uploaded, so after a lost context they cannot go up again.
    void ForgetAtlases();
    // Index into GlyphAtlas::glyphs for a code point ('?' for those the font does not cover).
    static size_t GlyphIndex(uint32_t inCodepoint);
    // Extra advance between two code points, in the atlas's pixels.
    float Kerning(const GlyphAtlas& inAtlas, uint32_t inLeft, uint32_t inRight) const;

private:
    bool Bake(GlyphAtlas& ioAtlas, int inPixelSize, bool inExtended);
    // The made atlas nearest in size to inPixelSize (holding the extended glyphs if asked), larger
    // ones first; nullptr when none is within a factor of two.
    GlyphAtlas* Nearest(int inPixelSize, bool inExtended);

    FileView m_file;
    std::unique_ptr<stbtt_fontinfo> m_info;
    std::array<GlyphAtlas, kMaxAtlases> m_atlases;
    uint64_t m_useClock = 0;
    uint64_t m_frame = 0;
    // The frame in which each size was last asked for.
    std::array<uint64_t, kMaxAtlasSize + 1> m_askedIn{};
};

} // namespace lj
