/*
 * Writes the in-run counters into their text elements. Each setter reads the current value from
 * GameManager or PreferenceManager when called, except the rank, which is passed in. Nothing here
 * watches for changes, so code that alters a count must call the matching setter afterwards.
 */
#include "HUDHandler.h"

#include "game/flow/GameManager.h"
#include "game/flow/PreferenceManager.h"
#include "ui/Text.h"

#include <string>

void HUDHandler::OnFirstRun() {
    SetDispRank(PreferenceManager::DisplayLevelNumber());
    SetBoxesCount();
    SetCoin();
    SetHearts();
    SetTeleport();
    SetAutoJump();
}

void HUDHandler::SetBoxesCount() {
    const GameManager* game = GameManager::Instance();
    // Shows collected over total, such as "3/10".
    T_Boxes_Count->SetText(std::to_string(game->CurrentBoxesCount) + "/" + std::to_string(game->TotalBoxesCount));
}

void HUDHandler::SetDispRank(int32_t rank) { T_Disp_Rank->SetText(std::to_string(rank)); }

void HUDHandler::SetCoin() { T_Coin->SetText(std::to_string(GameManager::Instance()->CurrentCoins)); }

void HUDHandler::SetHearts() { T_Total_Hearts->SetText(std::to_string(PreferenceManager::Hearts())); }

void HUDHandler::SetAutoJump() { T_Total_AutoJump->SetText(std::to_string(PreferenceManager::AutoJump())); }

void HUDHandler::SetTeleport() { T_Total_Teleport->SetText(std::to_string(PreferenceManager::Teleport())); }

// UIManager shows a clone of the authored HUD. Without this step the clone's pointers would still
// lead to the original's texts.
void HUDHandler::RemapReferences(const lj::CloneMap& inMap) {
    inMap.Remap(T_Boxes_Count);
    inMap.Remap(T_Disp_Rank);
    inMap.Remap(T_Coin);
    inMap.Remap(T_Total_Hearts);
    inMap.Remap(T_Total_AutoJump);
    inMap.Remap(T_Total_Teleport);
}
