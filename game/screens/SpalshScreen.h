#pragma once

#include "core/Component.h"

namespace lj {
class Slider;
class Text;
} // namespace lj

// The splash: counts a percentage up for four seconds, then hands over to the main menu.
class SpalshScreen : public lj::ComponentOf<SpalshScreen> {
public:
    lj::Text* t_Percnetage = nullptr;
    lj::Slider* MySlider = nullptr;
    double source = 0.0;
    float currCountdownValue = 0.0f;

    void OnFirstRun() override;
    // The countdown as a timed sequence, one step a second.
    lj::Sequence StartCountdown(float countdownValue);
    void LoadGame();
    // Asks for the menu music to be made (see AudioHandler::PrepareMusic).
    void PrepareMenuMusic();

    void RemapReferences(const lj::CloneMap& inMap) override {
        inMap.Remap(t_Percnetage);
        inMap.Remap(MySlider);
    }
};
