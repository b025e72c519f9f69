#include "ObjectiveScreenHandler.h"

#include "game/flow/GameManager.h"
#include "game/flow/PreferenceManager.h"
#include "game/results/RunReplays.h"
#include "game/screens/UIManager.h"
#include "game/settings/Phrase.h"
#include "ui/Text.h"

#include <string>

void ObjectiveScreenHandler::OnShow() {
    const GameManager* game = GameManager::Instance();
    // One of a thing reads in the singular: "1 BOX", "2 BOXES"; in the interface's language.
    const auto counted = [](int inCount, const char* inOneKey, const char* inOne, const char* inManyKey,
                            const char* inMany) {
        return std::to_string(inCount) + " " + (inCount == 1 ? Phrase(inOneKey, inOne) : Phrase(inManyKey, inMany));
    };
    T_Boxes->SetText(counted(game->TotalBoxesCount, "objective_box", "BOX", "objective_boxes", "BOXES"));
    T_Difficulty->SetText(Phrase("objective_difficulty", "DIFFICULTY LEVEL:") + " " +
                          std::to_string(PreferenceManager::DisplayLevelNumber()));
    T_Coins->SetText(counted(game->CoinsInCurrentLevel, "objective_coin", "COIN", "objective_coins", "COINS"));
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
