/*
 * Sets the pop-up's text and hides its object directly, without going through UIManager.
 */
#include "NotifierHandler.h"

#include "core/SceneObject.h"
#include "ui/Text.h"

void NotifierHandler::SetMyDetails(std::string_view message) { Details->SetText(message); }

void NotifierHandler::DeactivateME() { Owner().SetActive(false); }
