#pragma once

#include "SingletonComponent.h"
#include "core/Event.h"
#include "core/Math.h"

#include <cstdint>

using GameEvent = lj::Event<>;
using PlayerCompanionEvent = lj::Event<int32_t>;

// The run state and the six game events that tie the parts together, and the game's reaction to
// a failed or passed mission. One per game; a later copy removes its own object when created.
class GameManager : public SingletonComponent<GameManager> {
public:
    PlayerCompanionEvent OnCompanionSelection;

    bool IsGameRunning = false;
    bool HasContinued = false;
    int32_t RewardID = 0;

    GameEvent OnGameStarted;
    GameEvent OnGameOver;
    GameEvent OnLevelCompletion;
    GameEvent OnGameContinued;
    GameEvent OnPowerUpGained;

    int32_t CurrentCoins = 0;
    int32_t TotalBoxesCount = 0;
    int32_t CurrentBoxesCount = 0;
    lj::Vec3 LastLedgePlayerUsed{0.0f};
    int32_t CoinsInCurrentLevel = 0;

    void OnCreate() override;
    void OnFirstRun() override;

    // Shows the failed screen with the continue offer; run by name 0.75 s after a fall.
    void SetGameOver();
    // Shows the passed screen, with the double-coins offer when coins were collected.
    void LevelComplete();
    // The home button of the result screens.
    void GoToMainMenu();

private:
    void OnPowerUpGainedListener();
    void OnGameContinuedListener();
    void OnGameOverListener();
    void OnLevelCompletionListener();
};
