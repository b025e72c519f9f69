/*
 * Leads out of a finished run in one of two directions: into a freshly built level or back to the
 * main menu. Both paths first empty the run's counters and destroy the old level through the
 * shared singletons, and only then touch the character. The stats button clears nothing, so the
 * run's numbers are still there for the screen it activates.
 */
#include "GameOverHandler.h"

#include "game/camera/CameraFollow.h"
#include "game/flow/GameManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/level/LevelGenerator.h"
#include "game/player/PlayerControllerHandler.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/results/RunReplays.h"
#include "game/screens/HUDHandler.h"
#include "game/screens/UIManager.h"

void GameOverHandler::ClearLevel() {
    GameManager* game = GameManager::Instance();
    game->TotalBoxesCount = 0;
    game->CurrentCoins = 0;
    game->CurrentBoxesCount = 0;
    ReferenceManager::Instance()->levelGenerator->box_count = 0;
    UIManager::Instance()->HUD->GetComponent<HUDHandler>()->SetCoin();
    ReferenceManager::Instance()->levelGenerator->DestroyPrevLevel();
}

void GameOverHandler::OnPlayNext() {
    // Before anything of the new level is drawn from the random generator.
    if (RunReplays* replays = RunReplays::Instance()) replays->BeginRun(RunReplays::kFromPlayNext);
    ReferenceManager* references = ReferenceManager::Instance();
    ClearLevel();
    // Set by hand so that a ground probe length left over from the last run does not carry into
    // the new one.
    references->playerController->thirdPersonCharacter->m_GroundCheckDistance = 0.3f;
    GameManager::Instance()->IsGameRunning = true;
    // Hides every screen, this one included, and builds the level before the objective reads it.
    references->playerController->ResetPlayer();
    // The controls stay away until ObjectiveScreenHandler::OnCloseButton activates them again.
    UIManager::Instance()->DeactivateControlCanvas();
    UIManager::Instance()->ActivateScreen(GameScreens::ObjectiveScreen);
}

void GameOverHandler::OnHomeButton() {
    ReferenceManager* references = ReferenceManager::Instance();
    ClearLevel();
    references->MainCamera->SetMyDefaultPosition();
    references->playerController->SetPlayerForMainMenu();
    GameManager::Instance()->GoToMainMenu();
}

void GameOverHandler::OnStatsButton() { UIManager::Instance()->ActivateScreen(GameScreens::StatsScreen); }
