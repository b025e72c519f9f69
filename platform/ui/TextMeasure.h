#pragma once

#include "core/Math.h"

#include <string_view>

namespace lj {

// Measures text as it would be drawn: the size in pixels of inText at inPixelSize, wrapped at
// inWrapWidth pixels (a word longer than that keeps its line and runs over). The renderer's
// font implements it; the interface only asks. Main thread only.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual Vec2 Measure(std::string_view inText, float inPixelSize, float inWrapWidth) = 0;
};

} // namespace lj
