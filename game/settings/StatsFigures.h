#pragma once

#include "PlayStats.h"

#include "core/Component.h"

#include <array>

namespace lj {
class Text;
}

// Writes the play statistics (PlayStats) into the stats screen's two panels every time the
// screen is shown: the totals on the stats panel, the best passed missions on the other.
class StatsFigures : public lj::ComponentOf<StatsFigures> {
public:
    static constexpr int kFigureCount = 8;
    // In this order: missions played, missions passed, best level, boxes, coins, falls,
    // continues, time played.
    std::array<lj::Text*, kFigureCount> Figures{};
    struct RunRow {
        lj::SceneObject* row = nullptr; // hidden while its place is empty
        lj::Text* level = nullptr;
        lj::Text* time = nullptr;
        lj::Text* coins = nullptr;
    };
    std::array<RunRow, PlayStats::kBestRuns> Runs{};
    // Shown while no mission has been passed yet.
    lj::SceneObject* NoRuns = nullptr;

    void OnShow() override;
    void RemapReferences(const lj::CloneMap& inMap) override;
};
