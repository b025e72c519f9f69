#pragma once

#include "core/Component.h"

// The "watch replay" button of a result screen: pressable while the run that just ended was kept
// as a replay, and a press leaves the game to watch it (the game comes back when it is left).
class WatchReplayButton : public lj::ComponentOf<WatchReplayButton> {
public:
    void OnFirstRun() override;
    void OnShow() override;
    // A failed run is kept once its continue offer has closed, under the screen already shown.
    void OnFrame() override { OnShow(); }

    void OnWatchReplay();
};
