#pragma once

#include "game/flow/SingletonComponent.h"

#include <cstdint>

namespace lj {
class ReplayService;
}

// The game's side of replays. Tells the replay service where a run begins (as its level is about
// to be built) and how it ends, and mixes the character's path and the level's state into the
// run's state hash. In a playback it gives the game the recorded run's stored values and, once
// the main menu is up, starts the run the way the recording did.
class RunReplays : public SingletonComponent<RunReplays> {
public:
    // How a run began: from the main menu's play button, or play next on a result screen.
    static constexpr const char* kFromMenu = "menu";
    static constexpr const char* kFromPlayNext = "next";
    // The store key of how many of the last runs are kept (20 when absent).
    static constexpr const char* kKeptRunsKey = "REPLAYS_KEPT";
    // The figures a kept run carries for the stats screen: coins picked up, falls (continued ones
    // in a pass).
    static constexpr const char* kCoinsFigure = "coins";
    static constexpr const char* kFallsFigure = "falls";

    void OnCreate() override;
    void OnFirstRun() override;
    void OnPhysicsStep() override;
    void OnFrame() override;

    // Play next calls this before it builds the level.
    void BeginRun(const char* inStartedFrom);
    // The objective screen's close button: the player has the controls, the run's time starts.
    void OnGo();
    // The service, or nullptr when the application runs without one.
    lj::ReplayService* Service() const { return m_service; }

private:
    void EndRun(const char* inResult, double inDecidedAt = -1.0);
    // A fall ends the run only once the continue offer has closed without a continue.
    void OnFall();
    void WatchTheOffer();
    bool StartPlayback();

    static constexpr int kMenuFramesBeforePlayback = 30;

    lj::ReplayService* m_service = nullptr;
    bool m_rejoinWorld = false;
    int m_menuFrames = 0;
    bool m_fallPending = false; // fallen, the continue offer not yet decided
    int32_t m_falls = 0;        // in this run
    bool m_offerSeen = false;
    double m_fellAt = 0.0;
};
