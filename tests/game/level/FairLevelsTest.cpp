// Every level the generator builds can be won: each box ledge is reached from the start pad by
// hops that the character's jump surely makes, and a way leads on from it back to the start, so
// no box strands the player; for every level number and many layouts.
#include "../../play/PlayHarness.h"

#include "game/flow/ReferenceManager.h"
#include "game/level/BoxLedge.h"
#include "game/level/LevelGenerator.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

LevelGenerator& Generator() { return *ReferenceManager::Instance()->levelGenerator; }

// Box ledges of the current level that no chain of hops reaches from the start, or from which
// none leads back.
int CutOffBoxes(const LevelGenerator& inGenerator, LedgeGraph::Ways& ioFrom, LedgeGraph::Ways& ioBack) {
    const LedgeGraph& graph = inGenerator.Graph();
    graph.Reachable(inGenerator.StartSlab(), ioFrom);
    graph.Reachable(inGenerator.StartSlab(), ioBack, LedgeGraph::Direction::To);
    // Slabs follow the ledges in placement order, after the start pad.
    const int first = static_cast<int>(graph.Size() - inGenerator.ledges.size());
    int cutOff = 0;
    for (size_t i = 0; i < inGenerator.ledges.size(); ++i) {
        const int slab = first + static_cast<int>(i);
        if (inGenerator.ledges[i]->GetComponent<BoxLedge>() != nullptr && !(ioFrom.Reached(slab) && ioBack.Reached(slab)))
            ++cutOff;
    }
    return cutOff;
}

} // namespace

TEST(FairLevels, EveryBoxOfEveryLevelIsReachedFromTheStartByHopsTheJumpSurelyMakes) {
    constexpr int kLayouts = 100;
    LedgeGraph::Ways from;
    LedgeGraph::Ways back;
    for (uint32_t seed : {1u, 2u}) {
        PlayHarness game({.seed = seed, .prepareStore = {}});
        game.RunFrames(1);
        const int32_t top = Generator().Max_Rank;
        int failedLevels = 0;
        for (int32_t level = 1; level <= top; ++level) {
            game.Store("LEVEL", level);
            int cutOff = 0, failed = 0;
            for (int layout = 0; layout < kLayouts / 2; ++layout) {
                Generator().init_spawn();
                const int lost = CutOffBoxes(Generator(), from, back);
                cutOff += lost;
                failed += lost > 0 ? 1 : 0;
            }
            if (failed > 0) std::printf("level %d seed %u: %d layouts with %d boxes cut off\n", level, seed, failed, cutOff);
            failedLevels += failed;
            EXPECT_EQ(cutOff, 0) << "level " << level << ", seed " << seed << ": " << failed << " of "
                                 << kLayouts / 2 << " layouts leave boxes out of reach";
        }
        std::printf("seed %u: %d failing layouts\n", seed, failedLevels);
    }
}
