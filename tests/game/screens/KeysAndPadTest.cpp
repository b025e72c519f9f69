// The game driven without a pointer, through SDL itself: key events pushed on SDL's queue and a
// pad made with SDL's virtual joysticks, read back by the same bridge the window uses.
#include "../../play/PlayHarness.h"

#include "app/SdlInputBridge.h"
#include "game/flow/GameManager.h"
#include "game/screens/UIManager.h"
#include "input/TouchControls.h"
#include "ui/PointerHandler.h"
#include "ui/UiSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The seed whose start pad a walk forward leaves for the gap below (as the screen tour does).
constexpr uint32_t kWalkOffSeed = 7;

// The real scene, with SDL's event queue feeding it as the window's loop does.
class SdlDriven {
public:
    SdlDriven() : game({.seed = kWalkOffSeed, .prepareStore = {}}) {
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        bridge = std::make_unique<lj::SdlInputBridge>(game.App().Services().Input(), Ui());
    }
    ~SdlDriven() {
        bridge.reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    lj::UiSystem& Ui() { return game.App().Services().Ui(); }
    lj::TouchControls& Kit() { return game.App().Services().Input(); }

    void Frames(int inCount) {
        for (int i = 0; i < inCount; ++i) {
            SDL_PumpEvents();
            SDL_Event event;
            while (SDL_PollEvent(&event)) bridge->Handle(event, 1920, 1080, 1920, 1080);
            game.RunFrames(1);
        }
    }
    void Seconds(double inSeconds) { Frames(static_cast<int>(inSeconds * 60.0)); }

    void Key(SDL_Keycode inKey, bool inDown) {
        SDL_Event event{};
        event.type = inDown ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = inKey;
        SDL_PushEvent(&event);
    }
    void PressKey(SDL_Keycode inKey) {
        Key(inKey, true);
        Frames(1);
        Key(inKey, false);
        Frames(1);
    }

    std::string FocusedName() {
        const lj::PointerHandler* focused = Ui().Focused();
        return focused != nullptr ? focused->Owner().Name() : "nothing";
    }

    PlayHarness game;
    std::unique_ptr<lj::SdlInputBridge> bridge;
};

// A game controller plugged in through SDL's virtual joysticks, with every button and axis.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1u;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1u;
        desc.name = "Test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        m_joystick = SDL_JoystickOpen(index);
        EXPECT_NE(m_joystick, nullptr) << SDL_GetError();
        m_id = SDL_JoystickInstanceID(m_joystick);
    }
    ~VirtualPad() { Unplug(); }
    void Unplug() {
        if (m_joystick == nullptr) return;
        SDL_JoystickClose(m_joystick);
        m_joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == m_id) SDL_JoystickDetachVirtual(i);
    }
    void Button(SDL_GameControllerButton inButton, bool inDown) {
        SDL_JoystickSetVirtualButton(m_joystick, inButton, inDown ? 1 : 0);
    }
    void Axis(SDL_GameControllerAxis inAxis, Sint16 inValue) {
        SDL_JoystickSetVirtualAxis(m_joystick, inAxis, inValue);
    }
    void Press(SdlDriven& ioGame, SDL_GameControllerButton inButton) {
        Button(inButton, true);
        ioGame.Frames(2);
        Button(inButton, false);
        ioGame.Frames(2);
    }

private:
    SDL_Joystick* m_joystick = nullptr;
    SDL_JoystickID m_id = -1;
};

} // namespace

TEST(KeysAndPad, TheKeyboardAlonePlaysFromTheSplashToARunAndBackToTheMenu) {
    SdlDriven driven;
    PlayHarness& game = driven.game;
    game.RunToMainMenu();
    driven.Seconds(0.5);

    driven.PressKey(SDLK_DOWN);
    EXPECT_EQ(driven.FocusedName(), "PlayButton") << "the focus starts on the screen's main action";
    driven.PressKey(SDLK_DOWN);
    EXPECT_NE(driven.FocusedName(), "PlayButton") << "down moves it to a button below";
    driven.PressKey(SDLK_UP);
    ASSERT_EQ(driven.FocusedName(), "PlayButton");
    driven.PressKey(SDLK_RETURN);
    driven.Seconds(0.5);
    ASSERT_TRUE(game.IsShown(GameScreens::ObjectiveScreen));
    EXPECT_EQ(driven.FocusedName(), "ObjectiveCloseButton") << "the focus follows the new screen";
    driven.PressKey(SDLK_RETURN);
    driven.Seconds(0.5);
    ASSERT_TRUE(UIManager::Instance()->ControlCanvas->IsActiveInScene());

    // The back key's prompt, answered with the keys, over the running game.
    driven.PressKey(SDLK_ESCAPE);
    driven.Seconds(0.4);
    ASSERT_TRUE(game.IsShown(GameScreens::QuitGameScreen));
    EXPECT_EQ(driven.FocusedName(), "QuitNoButton");
    driven.Key(SDLK_UP, true);
    driven.Frames(10);
    EXPECT_EQ(driven.Kit().GetAxis("Vertical"), 0.0f) << "the keys steer nothing beneath the prompt";
    driven.Key(SDLK_UP, false);
    driven.Frames(1);
    driven.PressKey(SDLK_RETURN);
    EXPECT_FALSE(game.IsShown(GameScreens::QuitGameScreen));
    EXPECT_TRUE(GameManager::Instance()->IsGameRunning);

    // Walk off the start pad with the arrows.
    driven.Key(SDLK_UP, true);
    for (int frame = 0; frame < 60 * 6 && GameManager::Instance()->IsGameRunning; ++frame) driven.Frames(1);
    driven.Key(SDLK_UP, false);
    ASSERT_FALSE(GameManager::Instance()->IsGameRunning) << "the walk ends below the level";
    driven.Seconds(1.0);
    ASSERT_TRUE(game.IsShown(GameScreens::ContinueScreen));
    EXPECT_EQ(driven.FocusedName(), "ReturnButton");
    driven.PressKey(SDLK_RETURN);
    EXPECT_FALSE(game.IsShown(GameScreens::ContinueScreen));
    driven.PressKey(SDLK_DOWN);
    EXPECT_EQ(driven.FocusedName(), "HomeButton");
    driven.PressKey(SDLK_RETURN);
    driven.Seconds(0.5);
    EXPECT_TRUE(game.IsShown(GameScreens::MainScreen));
}

TEST(KeysAndPad, APadAlonePlaysARunSurvivesBeingUnpluggedAndThrustsWhileAnyThrustControlIsHeld) {
    SdlDriven driven;
    PlayHarness& game = driven.game;
    auto pad = std::make_unique<VirtualPad>();
    game.RunToMainMenu();
    driven.Seconds(0.5);

    pad->Press(driven, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ASSERT_EQ(driven.FocusedName(), "PlayButton");
    pad->Press(driven, SDL_CONTROLLER_BUTTON_A);
    driven.Seconds(0.5);
    ASSERT_TRUE(game.IsShown(GameScreens::ObjectiveScreen));
    // A held a while on GO: the press starts the run and does not also jump once it runs.
    pad->Button(SDL_CONTROLLER_BUTTON_A, true);
    driven.Frames(12);
    ASSERT_TRUE(UIManager::Instance()->ControlCanvas->IsActiveInScene());
    EXPECT_FALSE(driven.Kit().GetButton("Jump"));
    pad->Button(SDL_CONTROLLER_BUTTON_A, false);
    driven.Frames(2);
    pad->Button(SDL_CONTROLLER_BUTTON_A, true);
    driven.Frames(2);
    EXPECT_TRUE(driven.Kit().GetButton("Jump")) << "pressed anew, A jumps";
    pad->Button(SDL_CONTROLLER_BUTTON_A, false);
    driven.Seconds(0.5);

    // B, the trigger and the shoulder all thrust; letting one go keeps the others' thrust.
    pad->Button(SDL_CONTROLLER_BUTTON_B, true);
    pad->Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    driven.Frames(2);
    EXPECT_TRUE(driven.Kit().GetButton("Fire1"));
    pad->Button(SDL_CONTROLLER_BUTTON_B, false);
    driven.Frames(2);
    EXPECT_TRUE(driven.Kit().GetButton("Fire1")) << "the trigger still holds it";
    EXPECT_FALSE(game.IsShown(GameScreens::QuitGameScreen)) << "B in a run is thrust, not the back key";

    // Pulled out while thrusting: nothing stays held. Plugged in again: it plays on.
    pad->Unplug();
    driven.Frames(3);
    EXPECT_FALSE(driven.Kit().GetButton("Fire1"));
    pad = std::make_unique<VirtualPad>();
    driven.Frames(3);
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    for (int frame = 0; frame < 60 * 6 && GameManager::Instance()->IsGameRunning; ++frame) driven.Frames(1);
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    ASSERT_FALSE(GameManager::Instance()->IsGameRunning) << "the stick of the plugged-in-again pad walked off";
    driven.Seconds(1.0);
    ASSERT_TRUE(game.IsShown(GameScreens::ContinueScreen));
    pad->Press(driven, SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(game.IsShown(GameScreens::ContinueScreen)) << "A declined the offer";
    pad->Press(driven, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    pad->Press(driven, SDL_CONTROLLER_BUTTON_A);
    driven.Seconds(0.5);
    ASSERT_TRUE(game.IsShown(GameScreens::MainScreen));

    // B brings the quit prompt up away from a run, and takes it down again.
    pad->Press(driven, SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(game.IsShown(GameScreens::QuitGameScreen));
    pad->Press(driven, SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(game.IsShown(GameScreens::QuitGameScreen));
    EXPECT_FALSE(lj::Application::QuitRequested());
}
