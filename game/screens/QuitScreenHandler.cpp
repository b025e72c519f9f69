/*
 * Handles the two answers of the quit prompt: yes goes to the Application service, if the scene
 * has one, and no goes through UIManager.
 */
#include "QuitScreenHandler.h"

#include "UIManager.h"

#include "app/Application.h"
#include "core/Log.h"
#include "core/Scene.h"

void QuitScreenHandler::OnYesButton() {
    if (lj::Application* app = GetScene().Service<lj::Application>())
        app->Quit();
    else
        lj::Log::Warning("the quit prompt's scene runs in no application: nothing to quit");
}

void QuitScreenHandler::OnNoButton() { UIManager::Instance()->DeActivateScreen(GameScreens::QuitGameScreen); }
