#pragma once

#include "core/Component.h"

namespace lj {
class Text;
}

// The objective screen: each time it is shown it lists what the level holds (boxes, the shown
// level number, coins); its close button hands the level to the player.
class ObjectiveScreenHandler : public lj::ComponentOf<ObjectiveScreenHandler> {
public:
    lj::Text* T_Boxes = nullptr;
    lj::Text* T_Coins = nullptr;
    lj::Text* T_Difficulty = nullptr;

    void OnShow() override;
    // Shows the in-run display and hides this screen.
    void OnCloseButton();

    void RemapReferences(const lj::CloneMap& inMap) override;
};
