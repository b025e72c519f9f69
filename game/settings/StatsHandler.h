#pragma once

#include "core/Component.h"
#include "core/Math.h"

namespace lj {
class Button;
}

// The stats screen: two panels, stats and leaderboard, behind two tabs. The selected tab is drawn
// in ActiveColor, the other in InactiveColor; every showing starts on the stats panel.
class StatsHandler : public lj::ComponentOf<StatsHandler> {
public:
    lj::SceneObject* StatsScreen = nullptr;
    lj::SceneObject* Leaderboard = nullptr;
    lj::Vec4 ActiveColor{1.0f};
    lj::Vec4 InactiveColor{0.5f, 0.5f, 0.5f, 1.0f};
    // Each tab carries an image and a text label among its children.
    lj::Button* StatsButton = nullptr;
    lj::Button* LeaderboardButton = nullptr;

    void OnShow() override;

    void OnStatsButton();
    void OnLeaaderboardButton();
    void OnCloseButton();

    void RemapReferences(const lj::CloneMap& inMap) override;

private:
    // The tab's image and the first text label among its children take inColor.
    static void ColourTab(lj::Button& ioTab, const lj::Vec4& inColor);
};
