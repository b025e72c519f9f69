// The hops of the ledge graph where a ledge hangs low over the take-off: the generator keeps its
// levels passable with these hops and the autopilot flies them, so a hop that the head would
// meet a ledge on must not be counted.
#include "game/level/LedgeGraph.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Ledges 3 across and 1 thick, as on the first ten levels; centres given.
LedgeGraph::Slab Ledge(float inX, float inY, float inZ) { return LedgeGraph::Box({inX, inY, inZ}, {3.0f, 1.0f, 3.0f}); }

} // namespace

// A hop one layer up, from a ledge whose far edge lies just past the edge of a ledge one layer
// over it (the head's room there is two units, less than the jump's rise): leaving from that
// edge, the head meets the overhang's underside in the first tenth of a second, before the
// capsule has left it behind. With the overhang higher or farther aside the hop is there.
TEST(LedgeGraph, NoHopLeavesFromUnderALowOverhang) {
    struct Case {
        const char* what;
        float overhangX;
        float overhangY;
        bool hops;
    };
    const Case cases[] = {
        {"no overhang", -100.0f, 16.0f, true},
        {"an overhang one layer up, ending where the take-off is", 9.40f, 16.0f, false},
        {"an overhang one layer up, well aside", 5.0f, 16.0f, true},
        {"an overhang two layers up", 9.40f, 19.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what));
        LedgeGraph graph;
        const int from = graph.Add(Ledge(9.86f, 13.0f, 8.29f));
        const int to = graph.Add(Ledge(15.46f, 16.0f, 9.57f));
        graph.Add(Ledge(c.overhangX, c.overhangY, 8.89f));
        EXPECT_EQ(graph.CanHop(from, to), c.hops);
    }
}
