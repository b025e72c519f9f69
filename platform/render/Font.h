#pragma once

#include "Texture.h"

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

// The glyphs of a font rendered at one pixel size into one image (white, coverage in alpha).
struct GlyphAtlas {
    int pixelSize = 0;
    float ascent = 0;  // above the baseline, pixels
    float descent = 0; // below it (negative), pixels
    float lineGap = 0;
    float kerningScale = 0;
    std::shared_ptr<Texture> texture;
    std::vector<Glyph> glyphs; // by FontGlyphIndex()
    uint64_t lastUse = 0;
};

// A TrueType font (DejaVu Sans by default) and its atlases, one per pixel size, made on first
// use. Covers Latin text (English, Spanish, German), arrows, a check mark and a few symbols;
// other characters show as '?'. Sizes above kMaxAtlasSize are drawn from that atlas scaled up.
// Main thread only; keeps at most kMaxAtlases atlases, dropping the least recently used.
class Font {
public:
    static constexpr int kMaxAtlasSize = 96;
    static constexpr int kMaxAtlases = 12;

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads a .ttf file. False, with a log line, when it is missing or not a font.
    bool Load(const std::string& inPath);
    // Tries inPreferred, then the fonts every Debian install of the game has.
    bool LoadDefault(const std::string& inPreferred = std::string());
    bool IsLoaded() const { return m_info != nullptr; }

    // The atlas for text inPixelSize pixels tall (clamped to 4..kMaxAtlasSize). The reference
    // stays valid until the next call. Needs IsLoaded().
    const GlyphAtlas& Atlas(int inPixelSize);
    // Index into GlyphAtlas::glyphs for a code point ('?' for those the font does not cover).
    static size_t GlyphIndex(uint32_t inCodepoint);
    // Extra advance between two code points, in the atlas's pixels.
    float Kerning(const GlyphAtlas& inAtlas, uint32_t inLeft, uint32_t inRight) const;

private:
    bool Bake(GlyphAtlas& ioAtlas, int inPixelSize);

    std::vector<unsigned char> m_data;
    std::unique_ptr<stbtt_fontinfo> m_info;
    std::array<GlyphAtlas, kMaxAtlases> m_atlases;
    uint64_t m_useClock = 0;
};

} // namespace lj
