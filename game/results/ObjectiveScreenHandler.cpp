#include "ObjectiveScreenHandler.h"

#include "game/flow/GameManager.h"
#include "game/flow/PreferenceManager.h"
#include "game/results/RunReplays.h"
#include "game/screens/UIManager.h"
#include "ui/Text.h"

#include <string>

void ObjectiveScreenHandler::OnShow() {
    const GameManager* game = GameManager::Instance();
    T_Boxes->SetText(std::to_string(game->TotalBoxesCount) + " BOXES");
    T_Difficulty->SetText("DIFFICULTY LEVEL: " + std::to_string(PreferenceManager::DisplayLevelNumber()));
    T_Coins->SetText(std::to_string(game->CoinsInCurrentLevel) + " COINS");
}

void ObjectiveScreenHandler::OnCloseButton() {
    if (RunReplays* replays = RunReplays::Instance()) replays->OnGo();
    UIManager::Instance()->ActivateControlCanvas();
    UIManager::Instance()->DeActivateScreen(GameScreens::ObjectiveScreen);
}

void ObjectiveScreenHandler::RemapReferences(const lj::CloneMap& inMap) {
    inMap.Remap(T_Boxes);
    inMap.Remap(T_Coins);
    inMap.Remap(T_Difficulty);
}
