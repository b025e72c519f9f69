#include "MainMenuHandler.h"

#include "UIManager.h"

#include "game/flow/GameManager.h"
#include "game/flow/PreferenceManager.h"
#include "ui/Text.h"

#include <string>

void MainMenuHandler::OnShow() {
    SetDispRank(PreferenceManager::DisplayLevelNumber());
    T_Total_Coins->SetText(std::to_string(PreferenceManager::TotalCoins()));
    SetHearts();
    SetTeleport();
    SetAutoJump();
}

void MainMenuHandler::SetTotalCoins() { T_Total_Coins->SetText(std::to_string(PreferenceManager::TotalCoins())); }

void MainMenuHandler::SetDispRank(int32_t rank) { T_Disp_Rank->SetText(std::to_string(rank)); }

void MainMenuHandler::SetHearts() { T_Total_Hearts->SetText(std::to_string(PreferenceManager::Hearts())); }

void MainMenuHandler::SetTeleport() { T_Total_Teleport->SetText(std::to_string(PreferenceManager::Teleport())); }

void MainMenuHandler::SetAutoJump() { T_Total_AutoJump->SetText(std::to_string(PreferenceManager::AutoJump())); }

void MainMenuHandler::OnPlayButton() {
    GameManager::Instance()->IsGameRunning = true;
    UIManager::Instance()->DeActivateScreen(GameScreens::MainScreen);
    GameManager::Instance()->OnGameStarted.Invoke();
}

void MainMenuHandler::OnStatsButton() { UIManager::Instance()->ActivateScreen(GameScreens::StatsScreen); }

void MainMenuHandler::OnSettingsButton() { UIManager::Instance()->ActivateScreen(GameScreens::SettingScreen); }

void MainMenuHandler::OnCharacterCustomization() {
    UIManager::Instance()->ActivateSpecificScreen(GameScreens::Customization);
}

void MainMenuHandler::OnDailyRewardButton() { UIManager::Instance()->DailyRewardCanvas->SetActive(true); }

void MainMenuHandler::RemapReferences(const lj::CloneMap& inMap) {
    inMap.Remap(T_Disp_Rank);
    inMap.Remap(T_Total_Coins);
    inMap.Remap(T_Total_Hearts);
    inMap.Remap(T_Total_AutoJump);
    inMap.Remap(T_Total_Teleport);
}
