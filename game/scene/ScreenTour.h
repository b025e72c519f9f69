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
        std::string axis; // the stick axis to set, or empty
        float axisValue = 0.0f;
    };
    std::vector<Step> Steps;

    void OnFrame() override;

private:
    void Tap(const std::string& inButton);
    size_t m_next = 0;
};

// Adds the tour to the scene, with the moments the screenshot tests rely on (see GameScene.h).
void AuthorScreenTour(lj::Scene& ioScene);
