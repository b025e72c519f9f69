// Every level the generator builds can be won: each box ledge is reached from the start pad by
// hops that the character's jump surely makes, and a way leads on from it back to the start, so
// no box strands the player; for every level number and many layouts.
#include "../../play/PlayHarness.h"

#include "game/flow/ReferenceManager.h"
#include "game/level/BoxLedge.h"
#include "game/level/LevelGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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
        if (inGenerator.ledges[i]->GetComponent<BoxLedge>() != nullptr &&
            !(ioFrom.Reached(slab) && ioBack.Reached(slab)))
            ++cutOff;
    }
    return cutOff;
}

} // namespace

// Levels inFirst to inLast (0: the top level), inLayouts layouts each over the grid of one launch
// (the grid's jitter is drawn once per launch).
static void EveryBoxIsReachedOnTheGridOf(uint32_t inSeed, int32_t inFirst = 1, int32_t inLast = 0, int inLayouts = 50) {
    LedgeGraph::Ways from;
    LedgeGraph::Ways back;
    PlayHarness game({.seed = inSeed, .prepareStore = {}});
    game.RunFrames(1);
    const int32_t top = inLast > 0 ? inLast : Generator().Max_Rank;
    for (int32_t level = inFirst; level <= top; ++level) {
        game.Store("LEVEL", level);
        int cutOff = 0, failed = 0;
        for (int layout = 0; layout < inLayouts; ++layout) {
            Generator().init_spawn();
            const int lost = CutOffBoxes(Generator(), from, back);
            cutOff += lost;
            failed += lost > 0 ? 1 : 0;
        }
        EXPECT_EQ(cutOff, 0) << "level " << level << ": " << failed << " of " << inLayouts
                             << " layouts leave boxes out of reach on the grid of launch " << inSeed;
    }
}

// Two launches, a hundred layouts of every level in all.
TEST(FairLevels, EveryBoxIsReachedAndLeftOnTheGridOfTheFirstLaunch) { EveryBoxIsReachedOnTheGridOf(1); }
TEST(FairLevels, EveryBoxIsReachedAndLeftOnTheGridOfTheSecondLaunch) { EveryBoxIsReachedOnTheGridOf(2); }

// The first ten levels have narrow ledges in a small region, where the way up most often needs a
// landing on the layer below a step and that step can come to lie right over an earlier one:
// many more grids, fewer layouts each.
TEST(FairLevels, EveryBoxOfTheFirstLevelsIsReachedAndLeftOnTheGridsOfManyLaunches) {
    for (uint32_t seed = 3; seed <= 60; ++seed) EveryBoxIsReachedOnTheGridOf(seed, 1, 10, 20);
}

// The first mission teaches the hop: its one box lies as few hops from the start pad as the
// layout allows, two or else three, and its ledge still leads back. Over the grids of many
// launches 203 and 297 of these 300 layouts have it within two and three hops (26 and 113 did
// before the rule).
TEST(FairLevels, TheFirstMissionsBoxIsAFewHopsFromTheStart) {
    LedgeGraph::Ways from;
    LedgeGraph::Ways back;
    int layouts = 0, withinTwo = 0, withinThree = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        PlayHarness game({.seed = seed, .prepareStore = {}});
        game.RunFrames(1);
        game.Store("LEVEL", 1);
        for (int layout = 0; layout < 10; ++layout, ++layouts) {
            SCOPED_TRACE("launch " + std::to_string(seed) + ", layout " + std::to_string(layout));
            Generator().init_spawn();
            ASSERT_EQ(CutOffBoxes(Generator(), from, back), 0);
            const LedgeGraph& graph = Generator().Graph();
            const int first = static_cast<int>(graph.Size() - Generator().ledges.size());
            int farthest = 0;
            for (size_t i = 0; i < Generator().ledges.size(); ++i) {
                if (Generator().ledges[i]->GetComponent<BoxLedge>() == nullptr) continue;
                // The search goes breadth first, so the way it keeps is a shortest one.
                int hops = 0;
                for (int at = first + static_cast<int>(i); at != Generator().StartSlab(); ++hops)
                    at = from.parent[static_cast<size_t>(at)];
                farthest = std::max(farthest, hops);
            }
            withinTwo += farthest <= 2 ? 1 : 0;
            withinThree += farthest <= 3 ? 1 : 0;
        }
    }
    EXPECT_GE(withinTwo, layouts * 2 / 3) << withinTwo << " of " << layouts << " within two hops";
    EXPECT_GE(withinThree, layouts - layouts / 50) << withinThree << " of " << layouts << " within three hops";
}
