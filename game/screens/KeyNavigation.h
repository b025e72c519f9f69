#pragma once

#include "core/Component.h"

// Lets keys and a game controller drive every screen: the arrows (a pad's d-pad and left stick)
// move the interface's focus, Return (A) presses the focused control, and Cancel (B) backs out
// of the quit prompt or, away from a run, brings it up as the back key does. While a screen
// with controls is shown during a run (the objective, the quit prompt), the keyboard and the pad
// steer nothing beneath it. One per game, on an object that is never hidden.
class KeyNavigation : public lj::ComponentOf<KeyNavigation> {
public:
    void OnFrame() override;
};
