#pragma once

#include <cstdint>

namespace lj {

// Who feeds the touch-controls kit. Each source keeps its own view of every button, axis and key;
// the kit merges them: a button is held while any source holds it, an axis takes the input with
// the largest magnitude.
enum class InputSource : uint8_t {
    Screen,    // the on-screen controls (fingers, or the mouse acting as a finger)
    Keyboard,  // a physical keyboard
    Gamepad,   // a game controller
    Script,    // tests and the play harness
    Autopilot, // the game playing itself, as a finger would
    Replay,    // a recorded run played back
    Count
};

inline constexpr int kInputSourceCount = static_cast<int>(InputSource::Count);

} // namespace lj
