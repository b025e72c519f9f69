/*
 * Sorts each SDL event by type and passes it on at once: mouse and finger events are queued as
 * pointers on the interface, in drawable pixels, while keys and the pad set keys, buttons and axes
 * on the touch controls under their own input source. Where several pad inputs drive one output,
 * bit masks remember which of them are held, so letting go of one does not end what another still
 * holds. One controller is open at a time, and unplugging it clears its masks before another pad
 * is looked for. Both targets are held by reference and must outlive the bridge.
 */
#include "SdlInputBridge.h"

#include "core/Log.h"
#include "input/TouchControls.h"
#include "ui/UiSystem.h"

#include <cmath>

namespace lj {

namespace {

// The mouse is one more finger, with an id no touch uses.
constexpr int kMouseFinger = 1 << 20;

// Sint16 reaches one step further down than up: -32768 / 32767 is about -1.00003, which the fmax
// brings back to -1, so the result stays within -1 to 1.
float StickValue(Sint16 inValue) { return std::fmax(-1.0f, static_cast<float>(inValue) / 32767.0f); }

} // namespace

SdlInputBridge::SdlInputBridge(TouchControls& ioControls, UiSystem& ioUi) : m_controls(ioControls), m_ui(ioUi) {
    // Without its subsystem SDL opens no pad and reports none plugged in or out.
    m_padSubsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // A failure here is only logged: keys, mouse and touch work without the pad subsystem.
    if (!m_padSubsystem) Log::Warning("game controllers unavailable: {}", SDL_GetError());
    OpenFirstController();
}

// The pad is closed while its subsystem still runs. SDL counts subsystem starts, so the quit is
// made only if the start in the constructor succeeded.
SdlInputBridge::~SdlInputBridge() {
    if (m_controller != nullptr) SDL_GameControllerClose(m_controller);
    if (m_padSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Stops at the first pad that really opens; one that fails to open leaves m_controller null and
// the search goes on. With no joystick, or an error (a negative count), the loop does not run.
void SdlInputBridge::OpenFirstController() {
    for (int i = 0; i < SDL_NumJoysticks() && m_controller == nullptr; ++i)
        if (SDL_IsGameController(i)) OpenController(i);
}

void SdlInputBridge::OpenController(int inDeviceIndex) {
    // An open pad is kept when another is plugged in. This also covers SDL announcing as added a
    // pad that the constructor has already opened.
    if (m_controller != nullptr) return;
    m_controller = SDL_GameControllerOpen(inDeviceIndex);
    if (m_controller != nullptr) Log::Info("game controller: {}", SDL_GameControllerName(m_controller));
}

void SdlInputBridge::ReleaseEverything() {
    m_controls.ReleaseAll(InputSource::Keyboard);
    m_controls.ReleaseAll(InputSource::Gamepad);
    m_thrustHeld = 0;
    // Cleared along with the keys released above: with an old bit left set, SetStickKey would see
    // no change for a stick still pushed over and would not press its key again.
    m_stickKeys = 0;
    m_controls.ReleaseAll(InputSource::Screen);
    // The mouse press ends as a Cancel instead of an Up, and only if one was under way. With
    // m_mouseDown false, later motion is dropped until the next press.
    if (m_mouseDown) m_ui.QueuePointer({PointerPhase::Cancel, kMouseFinger, Vec2(0.0f), false});
    m_mouseDown = false;
}

// Goes by SDL's keycode, which follows the keyboard layout, not the key's physical place. Several
// SDL keys may share one Key.
void SdlInputBridge::HandleKey(SDL_Keycode inKey, bool inDown) {
    Key key;
    switch (inKey) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        key = Key::Escape;
        break;
    case SDLK_RETURN:
        key = Key::Return;
        break;
    case SDLK_SPACE:
        key = Key::Space;
        break;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        key = Key::Shift;
        break;
    case SDLK_UP:
        key = Key::Up;
        break;
    case SDLK_DOWN:
        key = Key::Down;
        break;
    case SDLK_LEFT:
        key = Key::Left;
        break;
    case SDLK_RIGHT:
        key = Key::Right;
        break;
    case SDLK_w:
        key = Key::W;
        break;
    case SDLK_a:
        key = Key::A;
        break;
    case SDLK_s:
        key = Key::S;
        break;
    case SDLK_d:
        key = Key::D;
        break;
    case SDLK_q:
        key = Key::Q;
        break;
    case SDLK_e:
        key = Key::E;
        break;
    default:
        // Keys without a mapping leave here, before key, still unset, could be read.
        return;
    }
    m_controls.SetKey(InputSource::Keyboard, key, inDown);
}

void SdlInputBridge::SetThrust(unsigned inPart, bool inHeld) {
    // Each part owns one bit. With B (1) and the trigger (2) held the mask is 3; letting B go
    // leaves 2, so Fire1 stays held until the trigger lets go too.
    m_thrustHeld = inHeld ? (m_thrustHeld | inPart) : (m_thrustHeld & ~inPart);
    // Thrust holds while any of B, the trigger and the shoulder is held.
    m_controls.SetButton(InputSource::Gamepad, "Fire1", m_thrustHeld != 0);
}

void SdlInputBridge::SetStickKey(unsigned inBit, Key inKey, bool inPushed) {
    const bool was = (m_stickKeys & inBit) != 0;
    // A moving stick sends a stream of events; only a change of state goes further.
    if (was == inPushed) return;
    m_stickKeys = inPushed ? (m_stickKeys | inBit) : (m_stickKeys & ~inBit);
    // The d-pad shares these arrow keys, so a stick coming back to the middle releases the arrow
    // only if the d-pad is not holding it.
    m_controls.SetKey(InputSource::Gamepad, inKey, inPushed || (m_dpadKeys & inBit) != 0);
}

// The counterpart of SetStickKey: letting go of the d-pad leaves the arrow down while the stick's
// bit for it is set. Both masks use the same bit for the same direction, which the cross-check
// relies on.
void SdlInputBridge::SetDpadKey(unsigned inBit, Key inKey, bool inDown) {
    m_dpadKeys = inDown ? (m_dpadKeys | inBit) : (m_dpadKeys & ~inBit);
    m_controls.SetKey(InputSource::Gamepad, inKey, inDown || (m_stickKeys & inBit) != 0);
}

void SdlInputBridge::HandleAxis(Uint8 inAxis, Sint16 inValue) {
    // Stick up is negative in SDL; the game's "Vertical" is positive forward.
    const float value = StickValue(inValue);
    // The left stick also moves the interface's focus, as the arrows do, once pushed well over;
    // it lets go a little nearer the middle, so a stick held at the edge does not flicker.
    const auto pushed = [&](unsigned inBit, float inAlong) {
        // The threshold depends on the bit's present state: at 0.5 an arrow already held stays
        // held (above 0.4), while one not held is not pressed (below 0.6).
        const bool was = (m_stickKeys & inBit) != 0;
        return inAlong > (was ? kStickRelease : kStickPress);
    };
    switch (inAxis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        m_controls.SetAxis(InputSource::Gamepad, "Horizontal", value);
        // Each event settles both directions of the axis, so a stick flicked from far left to far
        // right in one event lets go of Left before it presses Right.
        SetStickKey(kLeftBit, Key::Left, pushed(kLeftBit, -value));
        SetStickKey(kRightBit, Key::Right, pushed(kRightBit, value));
        break;
    case SDL_CONTROLLER_AXIS_LEFTY:
        m_controls.SetAxis(InputSource::Gamepad, "Vertical", -value);
        SetStickKey(kUpBit, Key::Up, pushed(kUpBit, -value));
        SetStickKey(kDownBit, Key::Down, pushed(kDownBit, value));
        break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        m_controls.SetAxis(InputSource::Gamepad, "Horizontal2", value);
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        // Counts as held above 8000 of 32767, about a quarter of the pull, so a light touch does
        // not start the thrust.
        SetThrust(kTriggerPart, inValue > 8000);
        break;
    default:
        break;
    }
}

void SdlInputBridge::HandleControllerButton(Uint8 inButton, bool inDown) {
    switch (inButton) {
    case SDL_CONTROLLER_BUTTON_A:
        // A and B each report a button and a key from the same press, and both are let go on the
        // same release.
        m_controls.SetButton(InputSource::Gamepad, "Jump", inDown);
        m_controls.SetKey(InputSource::Gamepad, Key::Return, inDown);
        break;
    case SDL_CONTROLLER_BUTTON_B:
        SetThrust(kButtonBPart, inDown);
        m_controls.SetKey(InputSource::Gamepad, Key::Cancel, inDown);
        break;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        // Goes through SetThrust instead of setting Fire1 itself, which would cut off a thrust
        // that B or the trigger still holds.
        SetThrust(kShoulderPart, inDown);
        break;
    case SDL_CONTROLLER_BUTTON_BACK:
    case SDL_CONTROLLER_BUTTON_START:
        m_controls.SetKey(InputSource::Gamepad, Key::Escape, inDown);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        SetDpadKey(kUpBit, Key::Up, inDown);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        SetDpadKey(kDownBit, Key::Down, inDown);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        SetDpadKey(kLeftBit, Key::Left, inDown);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        SetDpadKey(kRightBit, Key::Right, inDown);
        break;
    default:
        break;
    }
}

void SdlInputBridge::Handle(const SDL_Event& inEvent, int inDrawableWidth, int inDrawableHeight, int inWindowWidth,
                            int inWindowHeight) {
    // Mouse positions come in window points; the interface works in drawable pixels (high DPI).
    const float sx = inWindowWidth > 0 ? static_cast<float>(inDrawableWidth) / static_cast<float>(inWindowWidth) : 1.0f;
    // A drawable 2560 wide in a window of 1280 gives a scale of 2, so a click at 100 lands at 200.
    // A window size of 0 falls back to 1, which avoids dividing by zero.
    const float sy =
        inWindowHeight > 0 ? static_cast<float>(inDrawableHeight) / static_cast<float>(inWindowHeight) : 1.0f;
    switch (inEvent.type) {
    case SDL_KEYDOWN:
        // Auto-repeat is dropped, so a key held down counts as one press.
        if (inEvent.key.repeat == 0) HandleKey(inEvent.key.keysym.sym, true);
        break;
    case SDL_KEYUP:
        HandleKey(inEvent.key.keysym.sym, false);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touch screens also send emulated mouse events; the finger events already cover them.
        if (inEvent.button.which == SDL_TOUCH_MOUSEID || inEvent.button.button != SDL_BUTTON_LEFT) break;
        // Set before the pointer is queued, since the phase is read from it.
        m_mouseDown = inEvent.type == SDL_MOUSEBUTTONDOWN;
        m_ui.QueuePointer({m_mouseDown ? PointerPhase::Down : PointerPhase::Up, kMouseFinger,
                           Vec2(static_cast<float>(inEvent.button.x) * sx, static_cast<float>(inEvent.button.y) * sy),
                           false});
        break;
    case SDL_MOUSEMOTION:
        // Motion counts only during a press: a hovering mouse sends no pointer, as a finger off
        // the glass sends none.
        if (inEvent.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) break;
        m_ui.QueuePointer({PointerPhase::Move, kMouseFinger,
                           Vec2(static_cast<float>(inEvent.motion.x) * sx, static_cast<float>(inEvent.motion.y) * sy),
                           false});
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        const PointerPhase phase = inEvent.type == SDL_FINGERDOWN ? PointerPhase::Down
                                   : inEvent.type == SDL_FINGERUP ? PointerPhase::Up
                                                                  : PointerPhase::Move;
        // Finger positions are fractions of the window.
        const Vec2 position(inEvent.tfinger.x * static_cast<float>(inDrawableWidth),
                            inEvent.tfinger.y * static_cast<float>(inDrawableHeight));
        // The mask keeps the low 20 bits, at most 1048575, one below kMouseFinger, so a finger
        // cannot be taken for the mouse.
        m_ui.QueuePointer({phase, static_cast<int>(inEvent.tfinger.fingerId & 0xFFFFF), position, false});
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // Here which is a device index, as SDL_GameControllerOpen expects; in the removal event
        // below it is an instance id.
        OpenController(inEvent.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        // Only the loss of the open pad matters, so its instance id is compared with the event's;
        // other pads come and go unnoticed.
        if (m_controller != nullptr &&
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m_controller)) == inEvent.cdevice.which) {
            Log::Info("game controller unplugged");
            SDL_GameControllerClose(m_controller);
            m_controller = nullptr;
            // Nothing the pad held stays held: no thrust or stick left on by a pulled cable.
            m_controls.ReleaseAll(InputSource::Gamepad);
            m_thrustHeld = 0;
            m_stickKeys = 0;
            m_dpadKeys = 0;
            // Needs m_controller to be null already, or the search would stop at once. A second
            // pad that was ignored while the first was open takes over here.
            OpenFirstController();
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
        HandleAxis(inEvent.caxis.axis, inEvent.caxis.value);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        HandleControllerButton(inEvent.cbutton.button, inEvent.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    default:
        break;
    }
}

} // namespace lj
