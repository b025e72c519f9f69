#include "Font.h"

#include "core/FileView.h"
#include "core/Log.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

namespace lj {

namespace {

struct Range {
    uint32_t first;
    uint32_t count;
};

// Latin for the game's three languages, and the symbols its screens use.
constexpr Range kRanges[] = {
    {32, 95},    // ASCII
    {160, 224},  // Latin-1 and Latin Extended-A: á é í ó ú ñ ü ö ä ß ¡ ¿ ...
    {0x2022, 1}, // bullet
    {0x2026, 1}, // ellipsis
    {0x20AC, 1}, // euro
    {0x2190, 4}, // arrows
    {0x25B2, 1}, // up triangle
    {0x25BC, 1}, // down triangle (dropdowns)
    {0x2605, 1}, // star
    {0x2713, 1}, // check mark
    {0x2715, 1}, // cross
};

// Sums to 331 glyphs for the ranges above, 95 of them ASCII.
constexpr size_t GlyphCount() {
    size_t n = 0;
    for (const Range& r : kRanges) n += r.count;
    return n;
}

const char* const kDefaultFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

} // namespace

Font::Font() = default;

Font::~Font() = default;

bool Font::Load(const std::string& inPath) {
    std::string error;
    FileView file = FileView::Open(inPath, error);
    if (file.Empty()) {
        Log::Warning("Font '{}' cannot be read: it {}", inPath, error);
        return false;
    }
    auto info = std::make_unique<stbtt_fontinfo>();
    const unsigned char* data = file.Bytes().data();
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || stbtt_InitFont(info.get(), data, offset) == 0) {
        Log::Warning("Font '{}' is not a TrueType font", inPath);
        return false;
    }
    m_file = std::move(file);
    m_info = std::move(info);
    // The info points into the file's bytes, which stay where they are when the view moves.
    ForgetAtlases();
    return true;
}

bool Font::LoadDefault(const std::string& inPreferred) {
    if (!inPreferred.empty() && Load(inPreferred)) return true;
    for (const char* path : kDefaultFonts)
        if (Load(path)) return true;
    Log::Warning("No font found: texts will not be drawn (install fonts-dejavu-core)");
    return false;
}

void Font::ForgetAtlases() {
    for (GlyphAtlas& atlas : m_atlases) atlas = GlyphAtlas();
}

// Adds up the sizes of the ranges passed over: é is 233, so it gets 95 + (233 - 160) = 168.
// Unlisted codepoints fall back to the question mark at 31, which lies in the ASCII range that is
// baked for both kinds of atlas.
size_t Font::GlyphIndex(uint32_t inCodepoint) {
    size_t base = 0;
    for (const Range& r : kRanges) {
        if (inCodepoint >= r.first && inCodepoint < r.first + r.count) return base + (inCodepoint - r.first);
        base += r.count;
    }
    return static_cast<size_t>('?' - 32);
}

int Font::AtlasSize(int inPixelSize) {
    static constexpr int kLadder[] = {27, 31, 36, 41, 47, 54, 62, 72, 83, kMaxAtlasSize};
    const int size = std::clamp(inPixelSize, kMinAtlasSize, kMaxAtlasSize);
    if (size <= kExactUpTo) return size;
    for (int step : kLadder)
        if (size <= step) return step;
    return kMaxAtlasSize;
}

const GlyphAtlas& Font::Atlas(int inPixelSize, bool inExtended) {
    const int size = AtlasSize(inPixelSize);
    // Whether text is at rest is told by the size it asks for: one growing through a step of the
    // ladder is still on the move.
    const auto slot = static_cast<size_t>(std::clamp(inPixelSize, kMinAtlasSize, kMaxAtlasSize));
    ++m_useClock;
    GlyphAtlas* oldest = &m_atlases[0];
    GlyphAtlas* sameSize = nullptr;
    for (GlyphAtlas& atlas : m_atlases) {
        if (atlas.pixelSize == size) {
            if (atlas.extended || !inExtended) {
                atlas.lastUse = m_useClock;
                atlas.lastFrame = m_frame;
                m_askedIn[slot] = m_frame;
                return atlas;
            }
            sameSize = &atlas;
        }
        if (atlas.lastUse < oldest->lastUse) oldest = &atlas;
    }
    const uint64_t asked = m_askedIn[slot];
    m_askedIn[slot] = m_frame;
    // A size not asked for in the previous frame is on the move: it borrows while it moves.
    const bool atRest = m_frame == 0 || (asked != 0 && asked + 1 == m_frame);
    // An ASCII atlas of this size grows into the whole set in place.
    GlyphAtlas& target = sameSize != nullptr ? *sameSize : *oldest;
    const bool inUse = m_frame != 0 && target.lastFrame == m_frame && !target.glyphs.empty();
    if (!atRest || inUse) {
        if (GlyphAtlas* nearest = Nearest(static_cast<int>(slot), inExtended)) {
            nearest->lastUse = m_useClock;
            nearest->lastFrame = m_frame;
            return *nearest;
        }
    }
    if (!Bake(target, size, inExtended)) target = GlyphAtlas();
    target.lastUse = m_useClock;
    target.lastFrame = m_frame;
    return target;
}

GlyphAtlas* Font::Nearest(int inPixelSize, bool inExtended) {
    GlyphAtlas* best = nullptr;
    // Costs must stay below 2, which admits atlases above two thirds and below double the size.
    // For size 20, an atlas of 30 costs 1.5 and one of 15 costs about 1.67, so 30 wins. With none
    // in reach the result is null and Atlas bakes.
    float bestCost = 2.0f;
    for (GlyphAtlas& atlas : m_atlases) {
        if (atlas.glyphs.empty() || (inExtended && !atlas.extended)) continue;
        const float ratio = static_cast<float>(atlas.pixelSize) / static_cast<float>(inPixelSize);
        // Glyphs scaled up blur sooner than glyphs scaled down: that direction counts double.
        const float cost = ratio >= 1.0f ? ratio : 1.0f + (1.0f / ratio - 1.0f) * 2.0f;
        if (cost < bestCost) {
            bestCost = cost;
            best = &atlas;
        }
    }
    return best;
}

bool Font::Bake(GlyphAtlas& ioAtlas, int inPixelSize, bool inExtended) {
    ioAtlas = GlyphAtlas();
    if (!m_info) return false;
    std::vector<stbtt_packedchar> packed(GlyphCount());
    std::vector<stbtt_pack_range> ranges;
    size_t base = 0;
    // The first range is ASCII.
    for (const Range& r : kRanges) {
        if (!inExtended && base > 0) break;
        stbtt_pack_range range{};
        range.font_size = static_cast<float>(inPixelSize);
        range.first_unicode_codepoint_in_range = static_cast<int>(r.first);
        range.num_chars = static_cast<int>(r.count);
        range.chardata_for_range = packed.data() + base;
        ranges.push_back(range);
        base += r.count;
    }
    // Start small and grow, one side at a time, until every glyph fits: the glyphs are packed
    // straight into the atlas's own pixels.
    for (int width = 128, height = 128; width <= 4096; (width > height ? height : width) *= 2) {
        auto texture =
            std::make_shared<Texture>("Font" + std::to_string(inPixelSize), width, height, Texture::Format::Alpha8);
        stbtt_pack_context context;
        if (stbtt_PackBegin(&context, texture->EditPixels().data(), width, height, 0, 1, nullptr) == 0) return false;
        stbtt_PackSetOversampling(&context, 1, 1);
        const int ok =
            stbtt_PackFontRanges(&context, m_file.Bytes().data(), 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&context);
        if (ok == 0) continue;
        texture->SetWrap(Texture::Wrap::Clamp);
        texture->SetMipmaps(false);
        texture->MarkChanged();
        // Only the GPU copy is needed after its upload: a lost one is baked again (ForgetAtlases).
        texture->OwnerRemakesIt();

        const float inverseWidth = 1.0f / static_cast<float>(width);
        const float inverseHeight = 1.0f / static_cast<float>(height);
        ioAtlas.glyphs.resize(packed.size());
        for (size_t i = 0; i < packed.size(); ++i) {
            const stbtt_packedchar& p = packed[i];
            Glyph& g = ioAtlas.glyphs[i];
            g.u0 = static_cast<float>(p.x0) * inverseWidth;
            g.v0 = static_cast<float>(p.y0) * inverseHeight;
            g.u1 = static_cast<float>(p.x1) * inverseWidth;
            g.v1 = static_cast<float>(p.y1) * inverseHeight;
            g.x0 = p.xoff;
            g.y0 = p.yoff;
            g.x1 = p.xoff2;
            g.y1 = p.yoff2;
            g.advance = p.xadvance;
        }
        const float scale = stbtt_ScaleForPixelHeight(m_info.get(), static_cast<float>(inPixelSize));
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(m_info.get(), &ascent, &descent, &gap);
        ioAtlas.pixelSize = inPixelSize;
        ioAtlas.extended = inExtended;
        ioAtlas.ascent = static_cast<float>(ascent) * scale;
        ioAtlas.descent = static_cast<float>(descent) * scale;
        ioAtlas.lineGap = static_cast<float>(gap) * scale;
        ioAtlas.kerningScale = scale;
        ioAtlas.texture = std::move(texture);
        return true;
    }
    Log::Warning("Font: glyphs of size {} do not fit an atlas", inPixelSize);
    return false;
}

// The font's kerning is in its own units; at a scale of 0.01, -200 units become -2 pixels. The
// result is in pixels of the given atlas, which for a borrowed one differ from the requested size.
float Font::Kerning(const GlyphAtlas& inAtlas, uint32_t inLeft, uint32_t inRight) const {
    if (!m_info) return 0.0f;
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(m_info.get(), static_cast<int>(inLeft), static_cast<int>(inRight))) *
           inAtlas.kerningScale;
}

} // namespace lj
