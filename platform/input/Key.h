#pragma once

#include <cstdint>

namespace lj {

// The keys the game reads. The window maps its key codes onto these; the phone's back button
// arrives as Escape. A game controller presses them too: its d-pad and stick the arrows, A
// Return, Start and Back Escape, and B Cancel (back out of a prompt, never the run's back key:
// B also thrusts).
enum class Key : uint8_t { Escape, Return, Space, Shift, Up, Down, Left, Right, W, A, S, D, Q, E, Cancel, Count };

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// A short English name for log lines ("Escape", "W"); "?" for a value outside the enum.
const char* KeyName(Key inKey);

} // namespace lj
