#pragma once

#include "core/Component.h"

namespace lj {
class Text;
}

// Both result screens: the title the game writes when a run ends, and the buttons beneath it.
class GameOverHandler : public lj::ComponentOf<GameOverHandler> {
public:
    bool IsLevelFailedScreen = false;
    lj::Text* TitleText = nullptr;

    void RemapReferences(const lj::CloneMap& inMap) override { inMap.Remap(TitleText); }
};
