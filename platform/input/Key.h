#pragma once

#include <cstdint>

namespace lj {

// The keys the game reads. The window maps its key codes onto these; the phone's back button
// arrives as Escape.
enum class Key : uint8_t { Escape, Return, Space, Shift, Up, Down, Left, Right, W, A, S, D, Q, E, Count };

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// A short English name for log lines ("Escape", "W"); "?" for a value outside the enum.
const char* KeyName(Key inKey);

} // namespace lj
