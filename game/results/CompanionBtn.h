#pragma once

namespace lj {
class SceneObject;
}

// The two buttons of one companion on the customization screen.
struct CompanionBtn {
    lj::SceneObject* BuyButton = nullptr;      // pays the companion's CoinsRequired
    lj::SceneObject* ActivateButton = nullptr; // selects it again without paying
};
