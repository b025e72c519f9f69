/*
 * Lays text out at one fixed size and scales the resulting box to the size asked for.
 */
#include "FontTextMeasure.h"

#include "Font.h"

namespace lj {

Vec2 FontTextMeasure::Measure(std::string_view inText, float inPixelSize, float inWrapWidth) {
    if (!m_font.IsLoaded() || inText.empty() || !(inPixelSize > 0.0f)) return Vec2(0.0f);
    const float ratio = inPixelSize / kMeasureSize;
    // At 24 pixels the ratio is 0.5, so a wrap width of 100 becomes 200 here.
    m_layout.Build(m_font, inText, kMeasureSize, Rect{0.0f, 0.0f, inWrapWidth / ratio, 0.0f}, TextAlignment::UpperLeft);
    const GlyphAtlas* atlas = m_layout.Atlas();
    if (atlas == nullptr) return Vec2(0.0f);
    // The atlas may be a borrowed one of another pixel size.
    const float scale = kMeasureSize / static_cast<float>(atlas->pixelSize);
    const float lineHeight = (atlas->ascent - atlas->descent + atlas->lineGap) * scale;
    // The last line has no gap below it.
    const float height = lineHeight * static_cast<float>(m_layout.LineCount()) - atlas->lineGap * scale;
    return Vec2(m_layout.Width(), height) * ratio;
}

} // namespace lj
