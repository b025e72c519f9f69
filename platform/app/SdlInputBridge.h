#pragma once

#include <SDL.h>

namespace lj {

class TouchControls;
class UiSystem;

// Turns SDL's events into what the game reads: fingers and the mouse become pointers on the
// interface (several at once), keys and a game controller feed the touch-controls kit. The
// phone's back button arrives as SDL's AC_BACK key and is fed as Escape.
class SdlInputBridge {
public:
    SdlInputBridge(TouchControls& ioControls, UiSystem& ioUi);
    ~SdlInputBridge();
    SdlInputBridge(const SdlInputBridge&) = delete;
    SdlInputBridge& operator=(const SdlInputBridge&) = delete;

    void Handle(const SDL_Event& inEvent, int inDrawableWidth, int inDrawableHeight, int inWindowWidth,
                int inWindowHeight);
    // Focus lost: every key, finger and stick is let go, so nothing stays held while away.
    void ReleaseEverything();

private:
    void OpenController(int inDeviceIndex);
    void HandleKey(SDL_Keycode inKey, bool inDown);
    void HandleAxis(Uint8 inAxis, Sint16 inValue);
    void HandleControllerButton(Uint8 inButton, bool inDown);

    TouchControls& m_controls;
    UiSystem& m_ui;
    SDL_GameController* m_controller = nullptr;
    bool m_mouseDown = false;
};

} // namespace lj
