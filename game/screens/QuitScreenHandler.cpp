#include "QuitScreenHandler.h"

#include "UIManager.h"

#include "app/Application.h"

void QuitScreenHandler::OnYesButton() { lj::Application::Quit(); }

void QuitScreenHandler::OnNoButton() { UIManager::Instance()->DeActivateScreen(GameScreens::QuitGameScreen); }
