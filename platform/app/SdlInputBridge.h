#pragma once

#include "input/Key.h"

#include <SDL.h>

namespace lj {

class TouchControls;
class UiSystem;

// Turns SDL's events into what the game reads: fingers and the mouse become pointers on the
// interface (several at once), keys and a game controller feed the touch-controls kit. The
// phone's back button arrives as SDL's AC_BACK key and is fed as Escape. Starts SDL's
// game-controller subsystem itself, opens the first pad and follows pads plugged in and out.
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
    static constexpr float kStickPress = 0.6f;
    static constexpr float kStickRelease = 0.4f;
    static constexpr unsigned kButtonBPart = 1, kTriggerPart = 2, kShoulderPart = 4;
    static constexpr unsigned kUpBit = 1, kDownBit = 2, kLeftBit = 4, kRightBit = 8;

    void OpenController(int inDeviceIndex);
    void OpenFirstController();
    void SetThrust(unsigned inPart, bool inHeld);
    void SetStickKey(unsigned inBit, Key inKey, bool inPushed);
    void SetDpadKey(unsigned inBit, Key inKey, bool inDown);
    void HandleKey(SDL_Keycode inKey, bool inDown);
    void HandleAxis(Uint8 inAxis, Sint16 inValue);
    void HandleControllerButton(Uint8 inButton, bool inDown);

    TouchControls& m_controls;
    UiSystem& m_ui;
    SDL_GameController* m_controller = nullptr;
    bool m_mouseDown = false;
    bool m_padSubsystem = false;
    unsigned m_thrustHeld = 0; // which of B, the trigger and the shoulder hold thrust
    unsigned m_stickKeys = 0;  // arrows the left stick holds
    unsigned m_dpadKeys = 0;   // arrows the d-pad holds
};

} // namespace lj
