/*
 * Fills three labels from the game's counters and the stored level number at each show, then on
 * closing starts the replay clock and swaps this screen for the controls. The texts are a
 * snapshot, so the level has to be built before the screen is activated, the order
 * GameOverHandler::OnPlayNext keeps.
 */
#include "ObjectiveScreenHandler.h"

#include "game/flow/GameManager.h"
#include "game/flow/PreferenceManager.h"
#include "game/results/RunReplays.h"
#include "game/screens/UIManager.h"
#include "ui/Text.h"

#include <string>

void ObjectiveScreenHandler::OnShow() {
    const GameManager* game = GameManager::Instance();
    // One of a thing reads in the singular: "1 BOX", "2 BOXES".
    T_Boxes->SetText(std::to_string(game->TotalBoxesCount) + (game->TotalBoxesCount == 1 ? " BOX" : " BOXES"));
    T_Difficulty->SetText("DIFFICULTY LEVEL: " + std::to_string(PreferenceManager::DisplayLevelNumber()));
    T_Coins->SetText(std::to_string(game->CoinsInCurrentLevel) + (game->CoinsInCurrentLevel == 1 ? " COIN" : " COINS"));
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
