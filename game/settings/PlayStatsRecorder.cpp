#include "PlayStatsRecorder.h"

#include "PlayStats.h"

#include "core/Scene.h"
#include "game/flow/GameManager.h"
#include "game/flow/PreferenceManager.h"

#include <cmath>

void PlayStatsRecorder::OnFirstRun() {
    GameManager& game = *GameManager::Instance();
    game.OnGameOver.AddListener([this] { PlayStats::Add(PlayStats::kFalls, 1); });
    game.OnGameContinued.AddListener([this] {
        PlayStats::Add(PlayStats::kContinues, 1);
        // The run picks up again: the same mission, not a new one.
        m_resuming = true;
    });
    game.OnLevelCompletion.AddListener([this] { OnPassed(); });
}

void PlayStatsRecorder::OnFrame() {
    const GameManager& game = *GameManager::Instance();
    const bool running = game.IsGameRunning;
    if (running && !m_wasRunning) {
        if (!m_resuming) {
            PlayStats::Add(PlayStats::kMissionsPlayed, 1);
            m_runLevel = PreferenceManager::DisplayLevelNumber();
            m_runSeconds = 0.0f;
            m_runCoins = 0;
            m_runBoxes = 0;
            m_runTotalBoxes = game.TotalBoxesCount;
        }
        m_resuming = false;
        m_boxesSeen = game.CurrentBoxesCount;
        m_coinsSeen = game.CurrentCoins;
    }
    if (running) {
        // Pickups raise the counters; a new level or a pass sets them back, which is no pickup.
        if (game.CurrentBoxesCount > m_boxesSeen) {
            PlayStats::Add(PlayStats::kBoxes, game.CurrentBoxesCount - m_boxesSeen);
            m_runBoxes += game.CurrentBoxesCount - m_boxesSeen;
        }
        if (game.CurrentCoins > m_coinsSeen) {
            PlayStats::Add(PlayStats::kCoins, game.CurrentCoins - m_coinsSeen);
            m_runCoins += game.CurrentCoins - m_coinsSeen;
        }
        const float dt = GetScene().Time().deltaTime;
        m_runSeconds += dt;
        m_unwrittenSeconds += dt;
        if (m_unwrittenSeconds >= kTimeWriteInterval) WriteTime();
    } else if (m_wasRunning) {
        WriteTime();
    }
    m_boxesSeen = game.CurrentBoxesCount;
    m_coinsSeen = game.CurrentCoins;
    m_wasRunning = running;
}

void PlayStatsRecorder::OnPassed() {
    // A pass means every box of the mission: the last one was picked up this very frame, and the
    // counters may already be back at 0.
    PlayStats::Add(PlayStats::kBoxes, m_runTotalBoxes - m_runBoxes);
    m_runBoxes = m_runTotalBoxes;
    PlayStats::Add(PlayStats::kMissionsPassed, 1);
    PlayStats::RaiseBestLevel(m_runLevel);
    PlayStats::Enter({m_runLevel, static_cast<int32_t>(std::lround(m_runSeconds)), m_runCoins});
}

void PlayStatsRecorder::WriteTime() {
    const auto whole = static_cast<int32_t>(m_unwrittenSeconds);
    if (whole <= 0) return;
    PlayStats::Add(PlayStats::kSecondsPlayed, whole);
    m_unwrittenSeconds -= static_cast<float>(whole);
}
