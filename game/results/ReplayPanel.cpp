/*
 * Puts a playback's state on screen and passes button presses on to the replay service. The
 * buttons change no label themselves: Redraw rewrites the whole panel, once on the first run and
 * again at each PlaybackChanged. Outside a playback the panel is hidden and nothing is subscribed.
 */
#include "ReplayPanel.h"

#include "core/CloneMap.h"
#include "core/Scene.h"
#include "replay/ReplayService.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include <cstdio>

void ReplayPanel::OnFirstRun() {
    m_service = GetScene().Service<lj::ReplayService>();
    const bool playing = m_service != nullptr && m_service->GetMode() == lj::ReplayService::Mode::Playing;
    Panel->SetActive(playing);
    if (!playing) return;
    m_service->SetClickShield(Panel->GetComponent<lj::Image>());
    m_service->PlaybackChanged.AddListener(*this, [this] { Redraw(); });
    Redraw();
}

ReplayPanel::~ReplayPanel() {
    // The service was given a pointer to the panel's image, so it is taken back before the image
    // can go.
    if (m_service != nullptr) m_service->SetClickShield(nullptr);
}

void ReplayPanel::RemapReferences(const lj::CloneMap& inMap) {
    inMap.Remap(Panel);
    inMap.Remap(Status);
    inMap.Remap(Detail);
    inMap.Remap(PauseLabel);
    inMap.Remap(SpeedLabel);
    inMap.Remap(PauseButton);
    inMap.Remap(SpeedButton);
}

void ReplayPanel::Redraw() {
    const lj::ReplayHeader& run = m_service->Playback();
    char line[96];
    std::snprintf(line, sizeof line, "REPLAY: MISSION %d", run.displayLevel);
    Status->SetText(line);
    switch (m_service->GetPhase()) {
    case lj::ReplayService::Phase::Ended:
        // Any result other than "passed" reads as failed; a pass after 41.537 seconds gives
        // "PASSED AT 41.54 S".
        std::snprintf(line, sizeof line, "%s AT %.2f S", run.result == "passed" ? "PASSED" : "FAILED", run.seconds);
        break;
    case lj::ReplayService::Phase::OutOfStep:
        std::snprintf(line, sizeof line, "OUT OF STEP, STOPPED");
        break;
    default:
        std::snprintf(line, sizeof line, "%s", m_service->Paused() ? "PAUSED" : "");
        break;
    }
    Detail->SetText(line);
    const bool running = m_service->GetPhase() == lj::ReplayService::Phase::Running ||
                         m_service->GetPhase() == lj::ReplayService::Phase::Waiting;
    PauseButton->SetActive(running);
    SpeedButton->SetActive(running);
    // The label names what a press will do, not the present state.
    PauseLabel->SetPhraseKey(m_service->Paused() ? "play" : "pause");
    // %g drops trailing zeros: 2.0 reads "2X" and 0.5 reads "0.5X".
    std::snprintf(line, sizeof line, "%gX", static_cast<double>(m_service->Speed()));
    SpeedLabel->SetText(line);
}

void ReplayPanel::OnPauseButton() { m_service->SetPaused(!m_service->Paused()); }

void ReplayPanel::OnSpeedButton() { m_service->CycleSpeed(); }

void ReplayPanel::OnRestartButton() { m_service->Restart(); }

void ReplayPanel::OnBackButton() { m_service->Leave(); }
