/*
 * Turns a string into positioned glyph quads in two passes over the same bytes. Build picks an
 * atlas and a scale, BreakLines then records each line as a byte range with its measured width,
 * and a last loop decodes those ranges again to place the quads. The atlas and scale must be set
 * before any measuring, since Advance reads both from the members. The results stay valid until
 * the next Build clears them.
 */
#include "TextLayout.h"

#include "Font.h"

#include <algorithm>
#include <cmath>

namespace lj {

TextLayout::TextLayout() {
    m_glyphs.reserve(256);
    m_lines.reserve(16);
}

// Decodes one UTF-8 character at ioPosition, which must be inside the text, and moves past it. The
// lead byte's high bits give the number of continuation bytes, and each of those adds six bits: C3
// A9 starts with 3, then (3 << 6) | 0x29 gives 0xE9.
uint32_t TextLayout::NextCodepoint(std::string_view inText, size_t& ioPosition) {
    const auto byte = [&](size_t inAt) { return static_cast<uint8_t>(inText[inAt]); };
    const uint8_t lead = byte(ioPosition++);
    if (lead < 0x80) return lead;
    int extra = 0;
    uint32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07u;
    } else {
        return '?';
    }
    for (int i = 0; i < extra; ++i) {
        // The offending byte is not consumed, so the next call reads it as a new lead. The size
        // check comes first, so a sequence cut off by the end of the text is not read past it.
        if (ioPosition >= inText.size() || (byte(ioPosition) & 0xC0) != 0x80) return '?';
        code = (code << 6) | (byte(ioPosition++) & 0x3Fu);
    }
    return code;
}

// Pen movement for one character in screen pixels. An inPrevious of 0 marks the start of a line,
// where there is nothing to kern against.
float TextLayout::Advance(Font& ioFont, uint32_t inCodepoint, uint32_t inPrevious) const {
    const Glyph& glyph = m_atlas->glyphs[Font::GlyphIndex(inCodepoint)];
    const float kerning = inPrevious != 0 ? ioFont.Kerning(*m_atlas, inPrevious, inCodepoint) : 0.0f;
    return (glyph.advance + kerning) * m_scale;
}

// Greedy wrapping at the latest space. With advances of 10, no kerning and a limit of 35, "aa bb"
// reaches 30 after the space; the first b would make 40, so the line {0, 2, width 20} is stored
// and the next one starts at byte 3.
void TextLayout::BreakLines(Font& ioFont, std::string_view inText, float inMaxWidth) {
    size_t lineBegin = 0;
    float width = 0.0f;
    // The last place the line could break (after a space) and the width up to it.
    size_t breakAt = std::string_view::npos;
    float widthAtBreak = 0.0f;
    size_t resumeAt = 0;
    uint32_t previous = 0;
    size_t at = 0;
    while (at < inText.size()) {
        const size_t start = at;
        const uint32_t code = NextCodepoint(inText, at);
        if (code == '\n') {
            m_lines.push_back({lineBegin, start, width});
            lineBegin = at;
            width = 0.0f;
            breakAt = std::string_view::npos;
            previous = 0;
            continue;
        }
        const float advance = Advance(ioFont, code, previous);
        // A space never triggers a wrap itself, it only records a candidate. The line would end
        // before the space and resume after it, so the space at the break counts toward neither
        // line's width.
        if (code == ' ') {
            breakAt = start;
            widthAtBreak = width;
            resumeAt = at;
        } else if (width + advance > inMaxWidth && breakAt != std::string_view::npos && width > 0.0f) {
            m_lines.push_back({lineBegin, breakAt, widthAtBreak});
            lineBegin = resumeAt;
            // Measure again what moved to the new line.
            width = 0.0f;
            previous = 0;
            // Stops before the current character, whose advance is added below the branch.
            for (size_t p = lineBegin; p < start;) {
                const uint32_t c = NextCodepoint(inText, p);
                width += Advance(ioFont, c, previous);
                previous = c;
            }
            breakAt = std::string_view::npos;
        }
        width += advance;
        previous = code;
    }
    // The last line has no break to store it, so it is added here. Text that ends in a newline
    // therefore gets an empty last line, which counts in the block's height.
    m_lines.push_back({lineBegin, inText.size(), width});
}

void TextLayout::Build(Font& ioFont, std::string_view inText, float inPixelSize, const Rect& inRect,
                       TextAlignment inAlignment) {
    m_glyphs.clear();
    m_lines.clear();
    m_atlas = nullptr;
    // Written as a negated comparison so that NaN is refused too. Above 0.5 the rounded atlas size
    // is at least 1. Leaving here means no glyphs, no lines and a null atlas.
    if (!ioFont.IsLoaded() || inText.empty() || !(inPixelSize > 0.5f)) return;
    // Every byte of a multi-byte UTF-8 character has its high bit set, so one such byte is enough
    // to ask for the extended atlas.
    const bool extended = std::any_of(inText.begin(), inText.end(), [](char inByte) { return (inByte & 0x80) != 0; });
    const GlyphAtlas& atlas = ioFont.Atlas(static_cast<int>(std::lround(inPixelSize)), extended);
    if (atlas.glyphs.empty()) return;
    m_atlas = &atlas;
    // Makes up for both the rounding above and an atlas of another size: 96 pixels asked from a
    // 64-pixel atlas gives a scale of 1.5.
    m_scale = inPixelSize / static_cast<float>(atlas.pixelSize);

    // Half a pixel of slack: a line measured to fit its box exactly must not wrap on rounding.
    BreakLines(ioFont, inText, inRect.width + 0.5f);

    const float ascent = atlas.ascent * m_scale;
    const float lineHeight = (atlas.ascent - atlas.descent + atlas.lineGap) * m_scale;
    // The gap below the last line is left out, so that centred and bottom-aligned text is not
    // pushed up by it. Ascent 20, descent -5 and gap 3 at scale 1 give lines of 28 and a two-line
    // block of 53.
    const float blockHeight = lineHeight * static_cast<float>(m_lines.size()) - atlas.lineGap * m_scale;
    // Relies on the enum listing its values row by row, three to a row: value 5 gives column 2 and
    // row 1, right and middle.
    const int column = static_cast<int>(inAlignment) % 3; // left, centre, right
    const int row = static_cast<int>(inAlignment) / 3;    // upper, middle, lower
    float top = inRect.y;
    if (row == 1) top = inRect.y + (inRect.height - blockHeight) * 0.5f;
    if (row == 2) top = inRect.y + inRect.height - blockHeight;

    for (size_t l = 0; l < m_lines.size(); ++l) {
        const Line& line = m_lines[l];
        float pen = inRect.x;
        if (column == 1) pen = inRect.x + (inRect.width - line.width) * 0.5f;
        if (column == 2) pen = inRect.x + inRect.width - line.width;
        // Whole pixels keep small text crisp.
        const float baseline = std::round(top + ascent + lineHeight * static_cast<float>(l));
        pen = std::round(pen);
        uint32_t previous = 0;
        for (size_t at = line.begin; at < line.end;) {
            const uint32_t code = NextCodepoint(inText, at);
            if (previous != 0) pen += ioFont.Kerning(atlas, previous, code) * m_scale;
            const Glyph& g = atlas.glyphs[Font::GlyphIndex(code)];
            // Spaces and glyphs with an empty box get no quad but still move the pen below.
            if (code != ' ' && g.x1 > g.x0)
                m_glyphs.push_back({Vec2(pen + g.x0 * m_scale, baseline + g.y0 * m_scale),
                                    Vec2(pen + g.x1 * m_scale, baseline + g.y1 * m_scale), Vec2(g.u0, g.v0),
                                    Vec2(g.u1, g.v1)});
            pen += g.advance * m_scale;
            previous = code;
        }
    }
}

float TextLayout::Width() const {
    float widest = 0.0f;
    for (const Line& line : m_lines) widest = std::max(widest, line.width);
    return widest;
}

} // namespace lj
