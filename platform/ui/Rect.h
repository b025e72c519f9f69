#pragma once

#include "core/Math.h"

namespace lj {

// An axis-aligned rectangle in screen pixels: origin at the top-left corner of the screen, x to
// the right, y downwards (the frame SDL reports touches in).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vec2 Min() const { return Vec2(x, y); }
    Vec2 Max() const { return Vec2(x + width, y + height); }
    Vec2 Size() const { return Vec2(width, height); }
    Vec2 Center() const { return Vec2(x + width * 0.5f, y + height * 0.5f); }
    // The left and top edges are inside, the right and bottom ones are not, so two rects that
    // touch never both take the same pixel.
    bool Contains(const Vec2& inPoint) const {
        return inPoint.x >= x && inPoint.y >= y && inPoint.x < x + width && inPoint.y < y + height;
    }
};

} // namespace lj
