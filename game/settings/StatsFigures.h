#pragma once

#include "PlayStats.h"

#include "core/Component.h"

#include <array>

namespace lj {
class Text;
}

// Writes the play statistics' totals (PlayStats) into the stats screen's stats panel every time
// the screen is shown. The best runs panel lists the kept replays (BestRunsList).
class StatsFigures : public lj::ComponentOf<StatsFigures> {
public:
    static constexpr int kFigureCount = 8;
    // In this order: missions played, missions passed, best level, boxes, coins, falls,
    // continues, time played.
    std::array<lj::Text*, kFigureCount> Figures{};

    void OnShow() override;
    void RemapReferences(const lj::CloneMap& inMap) override;
};
