#pragma once

#include "core/Component.h"

// Gives the button on its object the click sound (effect 0), on top of whatever else it does.
class ButtonClickSfx : public lj::ComponentOf<ButtonClickSfx> {
public:
    void OnFirstRun() override;
};
