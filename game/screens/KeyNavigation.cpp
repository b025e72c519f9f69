/*
 * Turns key presses into focus moves and quit prompt changes, once per frame. It reads the run
 * state and the presence of focusable controls first, and both the suppression of device controls
 * and the key handling follow from these two values.
 */
#include "KeyNavigation.h"

#include "UIManager.h"

#include "core/Scene.h"
#include "game/flow/GameManager.h"
#include "input/TouchControls.h"
#include "ui/UiSystem.h"

void KeyNavigation::OnFrame() {
    lj::TouchControls* kit = GetScene().Service<lj::TouchControls>();
    lj::UiSystem* ui = GetScene().Service<lj::UiSystem>();
    UIManager* screens = UIManager::Instance();
    if (kit == nullptr || ui == nullptr || screens == nullptr) return;
    const bool running = GameManager::Instance() != nullptr && GameManager::Instance()->IsGameRunning;
    const bool targets = ui->HasNavigableTargets();
    kit->SetDeviceControlsSuppressed(running && targets);

    if (kit->WasKeyPressed(lj::Key::Cancel)) {
        // An open prompt is closed. Otherwise it opens, except during a run with no controls on
        // screen, where Cancel does nothing here.
        lj::SceneObject* quit = screens->ScreenObject(GameScreens::QuitGameScreen);
        if (quit != nullptr && quit->IsActiveInScene())
            screens->DeActivateScreen(GameScreens::QuitGameScreen);
        else if (!running || targets)
            screens->ActivateScreen(GameScreens::QuitGameScreen);
    }
    // targets was read before Cancel was handled, so a prompt opened just now gets focus from the
    // next frame on.
    if (!targets) return;
    ui->KeepFocusOnScreen();
    if (kit->WasKeyPressed(lj::Key::Up)) ui->MoveFocus({0.0f, -1.0f});
    if (kit->WasKeyPressed(lj::Key::Down)) ui->MoveFocus({0.0f, 1.0f});
    if (kit->WasKeyPressed(lj::Key::Left)) ui->MoveFocus({-1.0f, 0.0f});
    if (kit->WasKeyPressed(lj::Key::Right)) ui->MoveFocus({1.0f, 0.0f});
    if (kit->WasKeyPressed(lj::Key::Return)) ui->PressFocused();
}
