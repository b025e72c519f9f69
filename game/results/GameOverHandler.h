#pragma once

#include "core/Component.h"

namespace lj {
class Text;
}

// Both result screens: the title the game writes when a run ends, and the buttons beneath it
// (play next, home, stats).
class GameOverHandler : public lj::ComponentOf<GameOverHandler> {
public:
    bool IsLevelFailedScreen = false;
    lj::Text* TitleText = nullptr;

    // A fresh level at the stored level number (the next one after a pass, the same after a
    // failure), announced by the objective screen.
    void OnPlayNext();
    // Tears the level down and returns camera, character and screens to the main menu.
    void OnHomeButton();
    // The stats screen above this one.
    void OnStatsButton();

    void RemapReferences(const lj::CloneMap& inMap) override { inMap.Remap(TitleText); }

private:
    // What play next and home share: the run's counters emptied and the old level gone.
    void ClearLevel();
};
