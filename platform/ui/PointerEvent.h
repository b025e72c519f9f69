#pragma once

#include "core/Math.h"

namespace lj {

enum class PointerPhase { Down, Move, Up, Cancel };

// One finger (or the mouse) touching, moving or leaving the screen. Positions are screen pixels,
// origin top-left, y downwards. Finger ids are whatever the platform reports; each finger is
// tracked apart, so several can be down at once.
struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int fingerId = 0;
    Vec2 position{0.0f};
    // Filled in by the UiSystem on delivery: the pointer is over the element that receives the
    // event (the topmost element there leads to it).
    bool overTarget = false;
};

} // namespace lj
