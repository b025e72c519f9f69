#pragma once

#include "Rect.h"
#include "core/Math.h"

namespace lj {

// What the interface is laid out on: the screen's size in pixels and the part of it that is
// safe to put anything on (not under a notch, a rounded corner or a system bar), in pixels.
// A frame made from a size alone is safe everywhere.
struct ScreenFrame {
    Vec2 size{1920.0f, 1080.0f};
    Rect safe{0.0f, 0.0f, 1920.0f, 1080.0f};

    ScreenFrame() = default;
    // Implicit, so a bare screen size still places elements as before.
    ScreenFrame(const Vec2& inSize) : size(inSize), safe{0.0f, 0.0f, inSize.x, inSize.y} {}
    ScreenFrame(const Vec2& inSize, const Rect& inSafe) : size(inSize), safe(inSafe) {}
};

} // namespace lj
