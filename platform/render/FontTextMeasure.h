#pragma once

#include "TextLayout.h"
#include "ui/TextMeasure.h"

namespace lj {

class Font;

// Measures text with a font the way TextLayout lays it out. Measures at one atlas size and
// scales, since the font is not hinted and widths grow linearly with the size: measuring never
// bakes an atlas of its own. The font must outlive the measure.
class FontTextMeasure final : public TextMeasure {
public:
    static constexpr float kMeasureSize = 48.0f;

    explicit FontTextMeasure(Font& ioFont) : m_font(ioFont) {}
    Vec2 Measure(std::string_view inText, float inPixelSize, float inWrapWidth) override;

private:
    Font& m_font;
    TextLayout m_layout;
};

} // namespace lj
