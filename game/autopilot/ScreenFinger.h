#pragma once

#include <string_view>

namespace lj {
class Scene;
}

// Taps the shown button of that object name on any of the game's canvases (the screens, the touch
// controls, the daily reward, an advert) through the pointer path a finger takes: a covered or
// not pressable button is refused. Returns whether it clicked.
bool TapShownButton(lj::Scene& ioScene, std::string_view inButton);
