#pragma once

#include "core/Component.h"

#include <string>
#include <vector>

namespace lj {
class Scene;
}

// A walk through the game by itself, tapping buttons and pushing the stick at set moments of game
// time, as a player would: the menu, a level, a fall and the continue offer, customization and
// settings. For screenshots and a store demo; started with --tour.
class ScreenTour : public lj::ComponentOf<ScreenTour> {
public:
    struct Step {
        double at;        // seconds of game time
        std::string tap;  // the button to tap, or empty
        std::string axis; // the stick axis (or, with isButton, the button) to set, or empty
        float axisValue = 0.0f;
        bool isButton = false; // axis names a button, held while axisValue is not 0
        bool away = false;     // the player looks away for a moment (as if focus were lost)
    };
    std::vector<Step> Steps;

    void OnFrame() override;

    // Frames the player stays away after an away step.
    static constexpr int kAwayFrames = 90;

private:
    void Tap(const std::string& inButton);
    size_t m_next = 0;
    int m_awayFrames = 0;
};

// Adds the tour to the scene, with the moments the screenshot tests rely on (see GameScene.h).
void AuthorScreenTour(lj::Scene& ioScene);
// A tour of the start of a level as a player meets it: the run from the start pad, a jump with
// thrust, then a moment away from the game.
void AuthorRunTour(lj::Scene& ioScene);
