#pragma once

#include "core/Component.h"

// The quit prompt that the back key brings up above any screen.
class QuitScreenHandler : public lj::ComponentOf<QuitScreenHandler> {
public:
    // Asks the application to stop at the end of this frame (the store is flushed on the way out).
    void OnYesButton();
    // Hides only the prompt; whatever lies beneath, a running game included, goes on.
    void OnNoButton();
};
