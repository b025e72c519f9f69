#pragma once

#include "PilotHand.h"

#include "core/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What the autopilot played, kept outside the scene so it can be read once the game has ended.
struct AutoplayTally {
    int played = 0; // missions that ended, passed or failed
    int passed = 0;
    int falls = 0;
    // The line printed at the end of a session.
    std::string Summary() const;
};

// Plays the game by itself as a person would with a finger: it taps the buttons a player would
// on every screen (play, close the objective, next after a pass, continue by video and then retry
// after falls) and flies the pilot through the touch controls' stick, jump and thrust to every box
// of the level. It never moves the pilot, the camera or the game's state itself. One line per
// mission goes to Print.
class Autopilot : public lj::ComponentOf<Autopilot> {
public:
    // Hearts on the continue offer and auto-jumps when no way is left; off unless asked for.
    bool UsePowerUps = false;
    // Continues by video in one mission before the autopilot retries it.
    int MaxContinues = 3;
    std::shared_ptr<AutoplayTally> Tally = std::make_shared<AutoplayTally>();
    std::function<void(std::string_view)> Print;

    void OnFirstRun() override;
    void OnFrame() override;

private:
    void BeginMission();
    void EndMission(bool inPassed, std::string_view inReason);
    void Fly();
    void AnswerScreens();
    bool AnswerAdvert();
    bool Tap(std::string_view inButton);

    std::shared_ptr<PilotHand> m_hand;
    bool m_inMission = false;
    int32_t m_missionLevel = 0;
    double m_missionStart = 0.0;
    int m_missionFalls = 0;
    int m_continues = 0;
    bool m_giveUp = false; // no way left in this layout: let the run fail and retry it
    std::string m_giveUpReason;
    double m_nextTap = 0.0; // screens answer at a person's pace
    bool m_refusedLast = false;
    double m_lastProgress = 0.0; // a landing on a new ledge or a box taken
    int32_t m_boxesTaken = -1;
    std::vector<uint8_t> m_visited; // by slab of the hand's map: landings since the last box
    int m_lastUnder = -1;
    bool m_reset = true; // read the level again before steering
};

// Adds an autopilot to the scene; its lines go to standard output.
Autopilot& AuthorAutopilot(lj::Scene& ioScene, bool inUsePowerUps);
