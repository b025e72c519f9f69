#pragma once

#include "core/Component.h"

#include <cstdint>

// Keeps the play statistics (PlayStats) as the game is played: missions begun and passed, the
// best level, boxes and coins picked up, falls, continues and time in a run, and the best passed
// missions. Listens to the game's events and watches the run's counters once a frame; writes
// only when something changed, and the time played every few seconds and at the end of a run.
// Lives on an object of its own that is never hidden.
class PlayStatsRecorder : public lj::ComponentOf<PlayStatsRecorder> {
public:
    // Seconds of play kept in memory before they are written.
    static constexpr float kTimeWriteInterval = 5.0f;

    void OnFirstRun() override;
    void OnFrame() override;

private:
    void OnPassed();
    void WriteTime();

    bool m_wasRunning = false;
    bool m_resuming = false;
    int32_t m_runLevel = 0;
    int32_t m_boxesSeen = 0;
    int32_t m_coinsSeen = 0;
    int32_t m_runCoins = 0;
    int32_t m_runBoxes = 0;
    int32_t m_runTotalBoxes = 0;
    float m_runSeconds = 0.0f;
    float m_unwrittenSeconds = 0.0f;
};
