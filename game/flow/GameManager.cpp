#include "GameManager.h"

#include "ClampedSum.h"
#include "PreferenceManager.h"
#include "ReferenceManager.h"
#include "StoredRanges.h"

#include "core/Scene.h"
#include "game/level/LevelGenerator.h"
#include "game/player/PlayerControllerHandler.h"
#include "game/results/GameOverHandler.h"
#include "game/screens/GameScreen.h"
#include "game/screens/HUDHandler.h"
#include "game/screens/MainMenuHandler.h"
#include "game/screens/UIManager.h"
#include "game/settings/Phrase.h"
#include "storage/ProgressStore.h"
#include "ui/Text.h"

#include <string>

void GameManager::OnCreate() { ClaimInstance(); }

void GameManager::OnFirstRun() {
    OnPowerUpGained.AddListener([this] { OnPowerUpGainedListener(); });
    OnGameContinued.AddListener([this] { OnGameContinuedListener(); });
    OnGameOver.AddListener([this] { OnGameOverListener(); });
    OnLevelCompletion.AddListener([this] { OnLevelCompletionListener(); });
}

// The three power-up counts appear on both the HUD and the main menu, so both are refreshed,
// whichever is showing.
void GameManager::OnPowerUpGainedListener() {
    UIManager* ui = UIManager::Instance();
    HUDHandler* hud = ui->HUD->GetComponent<HUDHandler>();
    hud->SetHearts();
    hud->SetTeleport();
    hud->SetAutoJump();
    MainMenuHandler* menu = ui->UIScreensReferences.at(GameScreens::MainScreen)->GetComponent<MainMenuHandler>();
    menu->SetHearts();
    menu->SetTeleport();
    menu->SetAutoJump();
}

void GameManager::OnGameContinuedListener() {
    // The player is put back before the flag goes up, so code that finds the run going also finds
    // the placement done.
    ReferenceManager::Instance()->playerController->SetPlayerOnLastLedge();
    IsGameRunning = true;
}

void GameManager::OnGameOverListener() {
    HasContinued = true;
    PreferenceManager::SetIsCoinConsumed(0);
    Schedule("SetGameOver", 0.75f, [this] { SetGameOver(); });
    GameOverHandler* failed =
        UIManager::Instance()->UIScreensReferences.at(GameScreens::MisionFailedScreen)->GetComponent<GameOverHandler>();
    const int32_t level = PlayableLevelNumber(ReferenceManager::Instance()->levelGenerator->Max_Rank);
    failed->TitleText->SetText(Phrase("result_mission", "MISSION") + " " + std::to_string(level) + " " +
                               Phrase("result_mission_failed", "FAILED"));
}

void GameManager::SetGameOver() {
    UIManager::Instance()->ActivateSpecificScreen(GameScreens::MisionFailedScreen);
    UIManager::Instance()->ActivateScreen(GameScreens::ContinueScreen);
}

void GameManager::OnLevelCompletionListener() {
    LevelGenerator* generator = ReferenceManager::Instance()->levelGenerator;
    UIManager* ui = UIManager::Instance();
    // The coin flag and both level numbers go in one change: a kill cannot leave the level risen
    // and the displayed level not.
    lj::StoreChange change;

    HasContinued = false;
    TotalBoxesCount = 0;
    PreferenceManager::SetIsCoinConsumed(0);
    CurrentBoxesCount = 0;
    generator->box_count = 0;
    ui->HUD->GetComponent<HUDHandler>()->SetCoin();

    const int32_t passedLevel = PlayableLevelNumber(generator->Max_Rank);
    GameOverHandler* passed =
        ui->UIScreensReferences.at(GameScreens::MissionPassedScreen)->GetComponent<GameOverHandler>();
    passed->TitleText->SetText(Phrase("result_mission", "MISSION") + " " + std::to_string(passedLevel) + " " +
                               Phrase("result_mission_accomplished", "ACCOMPLISHED"));
    if (passedLevel < generator->Max_Rank) PreferenceManager::SetLevelNumber(passedLevel + 1);
    PreferenceManager::SetDisplayLevelNumber(ClampedSum(PreferenceManager::DisplayLevelNumber(), 1));

    ui->ControlCanvas->SetActive(false);
    Schedule("LevelComplete", 0.75f, [this] { LevelComplete(); });
}

void GameManager::LevelComplete() {
    UIManager::Instance()->ActivateSpecificScreen(GameScreens::MissionPassedScreen);
    if (CurrentCoins != 0) UIManager::Instance()->ActivateScreen(GameScreens::ContinueScreen);
}

void GameManager::GoToMainMenu() {
    ReferenceManager::Instance()->levelGenerator->DestroyPrevLevel();
    UIManager::Instance()->ActivateSpecificScreen(GameScreens::MainScreen);
    UIManager::Instance()->DeactivateControlCanvas();
}
