#include "LevelTuning.h"

#include <cmath>

namespace {

// Cells that the draws 1 <= i < base + rank div 10 can reach, on one axis.
int32_t Reach(int32_t inBase, int32_t inRank) { return inBase + inRank / 10 - 1; }

} // namespace

std::string LevelTuning::Problem() const {
    if (ledgeWidth <= 0.0f || ledgeThickness <= 0.0f) return "the ledge template needs a positive scale";
    if (Max_Rank < 1) return "Max_Rank must be at least 1";
    if (BaseGridX < 4) return "BaseGridX must be at least 4 for the coin row";
    const int32_t top = Max_Rank / 10;
    if (BaseGridX + top > GridLayersX || BaseGridY + top > GridLayersY || BaseGridZ + top > GridLayersZ)
        return "the grid is too small for the highest level: base + Max_Rank div 10 must not exceed the layers";
    if (static_cast<int32_t>(std::floor(static_cast<float>(BaseGridX) * 1.5f)) >= GridLayersX)
        return "the coin row (up to BaseGridX * 1.5) leaves the grid along x";
    if (BaseGridY >= GridLayersY || BaseGridZ >= GridLayersZ) return "the coin row's layer or depth leaves the grid";
    if (GridLayersX < 2 || GridLayersZ < 2 || GridLayersY < 1) return "the start block needs 2 x 1 x 2 cells";
    // Levels up to 9 draw until every normal and box ledge finds a free cell, and the coin row
    // until every coin ledge does: there must be room, or a build never ends.
    for (int32_t rank = 1; rank <= 9 && rank <= Max_Rank; ++rank) {
        const int32_t boxes = rank < 4 ? rank : rank / 2;
        const int64_t region = int64_t{Reach(BaseGridX, rank)} * Reach(BaseGridY, rank) * Reach(BaseGridZ, rank);
        if (region < 10 + boxes) return "the region of the lower levels has no room for their ledges";
        const int32_t coinRow = static_cast<int32_t>(std::floor(static_cast<float>(BaseGridX) * 1.5f)) - BaseGridX + 5;
        if (coinRow < boxes) return "the coin row of the lower levels has no room for their coin ledges";
    }
    for (int32_t rank = 10; rank <= Max_Rank; ++rank) {
        const int64_t region = int64_t{Reach(BaseGridX, rank)} * Reach(BaseGridY, rank) * Reach(BaseGridZ, rank);
        if (region < (rank > 10 ? rank : 10)) return "the region of a level has no room for its normal ledges";
    }
    return {};
}
