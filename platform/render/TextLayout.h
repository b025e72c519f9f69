#pragma once

#include "core/Math.h"
#include "ui/Rect.h"
#include "ui/Text.h"

#include <string_view>
#include <vector>

namespace lj {

class Font;
struct GlyphAtlas;

// A glyph placed on the screen: its quad in pixels and its corner in the atlas.
struct PlacedGlyph {
    Vec2 min;
    Vec2 max;
    Vec2 uvMin;
    Vec2 uvMax;
};

// Lays text out inside a rectangle: UTF-8 decoded (broken bytes show as '?'), words wrapped at
// the rectangle's width ("\n" breaks a line), each line aligned as asked and the block placed
// at the top, middle or bottom. A word longer than the width keeps its line and runs over.
// The buffers are kept between calls: once warm, a layout allocates nothing.
class TextLayout {
public:
    TextLayout();

    // inPixelSize: the text's height on screen; the atlas may be smaller (it is then scaled).
    void Build(Font& ioFont, std::string_view inText, float inPixelSize, const Rect& inRect, TextAlignment inAlignment);

    const std::vector<PlacedGlyph>& Glyphs() const { return m_glyphs; }
    // The atlas the glyphs come from (null when the font is missing).
    const GlyphAtlas* Atlas() const { return m_atlas; }
    int LineCount() const { return static_cast<int>(m_lines.size()); }
    // Width of the widest line, pixels.
    float Width() const;

    static uint32_t NextCodepoint(std::string_view inText, size_t& ioPosition);

private:
    struct Line {
        size_t begin;
        size_t end;
        float width;
    };
    float Advance(Font& ioFont, uint32_t inCodepoint, uint32_t inPrevious) const;
    void BreakLines(Font& ioFont, std::string_view inText, float inMaxWidth);

    std::vector<PlacedGlyph> m_glyphs;
    std::vector<Line> m_lines;
    const GlyphAtlas* m_atlas = nullptr;
    float m_scale = 1.0f;
};

} // namespace lj
