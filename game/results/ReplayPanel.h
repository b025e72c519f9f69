#pragma once

#include "core/Component.h"

namespace lj {
class ReplayService;
class Text;
} // namespace lj

// The panel over a playback: which run plays and how, and buttons to pause, change the speed,
// start again and go back. It covers the whole game, so no finger reaches the recorded run.
// Hidden outside a playback.
class ReplayPanel : public lj::ComponentOf<ReplayPanel> {
public:
    lj::SceneObject* Panel = nullptr;
    lj::Text* Status = nullptr;
    lj::Text* Detail = nullptr;
    lj::Text* PauseLabel = nullptr;
    lj::Text* SpeedLabel = nullptr;
    // Shown while the run plays; an ended run keeps only again and back.
    lj::SceneObject* PauseButton = nullptr;
    lj::SceneObject* SpeedButton = nullptr;

    ~ReplayPanel() override;
    void OnFirstRun() override;
    void RemapReferences(const lj::CloneMap& inMap) override;

    void OnPauseButton();
    void OnSpeedButton();
    void OnRestartButton();
    void OnBackButton();

private:
    void Redraw();

    lj::ReplayService* m_service = nullptr;
};
