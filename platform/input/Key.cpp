/*
 * Gives each key a fixed English name for log lines.
 */
#include "Key.h"

namespace lj {

const char* KeyName(Key inKey) {
    switch (inKey) {
    case Key::Escape:
        return "Escape";
    case Key::Return:
        return "Return";
    case Key::Space:
        return "Space";
    case Key::Shift:
        return "Shift";
    case Key::Up:
        return "Up";
    case Key::Down:
        return "Down";
    case Key::Left:
        return "Left";
    case Key::Right:
        return "Right";
    case Key::W:
        return "W";
    case Key::A:
        return "A";
    case Key::S:
        return "S";
    case Key::D:
        return "D";
    case Key::Q:
        return "Q";
    case Key::E:
        return "E";
    case Key::Cancel:
        return "Cancel";
    // With no default label, a compiler that checks enum switches can point out a key added
    // without a name. Count and out-of-range values end at the "?" below.
    case Key::Count:
        break;
    }
    return "?";
}

} // namespace lj
