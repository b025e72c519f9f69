#pragma once

#include <algorithm>

namespace lj {

// Whether the player is away from the game (focus lost, the app in the background) and, once they
// are back, how long the game stays still before it goes on, so that a run does not resume under a
// thumb that is not ready. The application feeds it and asks it how much game time a frame of real
// time is worth; the game reads it (a scene service) to show a paused sign, and says how long the
// grace on return is for what is on screen.
class AwayState {
public:
    bool IsAway() const { return m_away; }
    // Seconds of the grace still to run (0 when the game goes on).
    float GraceLeft() const { return m_graceLeft; }
    float GraceOnReturn() const { return m_graceOnReturn; }
    // Seconds the game stays still after the player comes back; 0 or more.
    void SetGraceOnReturn(float inSeconds) { m_graceOnReturn = std::max(0.0f, inSeconds); }
    // Stopped (or frozen for a moment after coming back): frames move no game time.
    bool IsFrozen() const { return m_away || m_graceLeft > 0.0f; }

    void SetAway(bool inAway) {
        if (inAway == m_away) return;
        m_away = inAway;
        m_graceLeft = inAway ? 0.0f : m_graceOnReturn;
    }

    // The game time a frame of inRealSeconds moves: none while away or in the grace, which the
    // real time drains.
    float GameSeconds(float inRealSeconds) {
        if (m_away) return 0.0f;
        if (m_graceLeft > 0.0f) {
            m_graceLeft = std::max(0.0f, m_graceLeft - inRealSeconds);
            return 0.0f;
        }
        return inRealSeconds;
    }

private:
    bool m_away = false;
    float m_graceLeft = 0.0f;
    float m_graceOnReturn = 1.5f;
};

} // namespace lj
