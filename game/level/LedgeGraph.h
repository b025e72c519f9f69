#pragma once

#include "JumpReach.h"

#include "core/Math.h"

#include <cstdint>
#include <vector>

// The ledges of a level as boxes in the world and the hops between them that one jump makes
// under a JumpReach: not higher than the jump rises, not farther than it surely carries, with room
// for the head over the whole flight and room to come down on the far ledge. The level generator
// keeps its levels passable with it and the autopilot plans its way over it; both see the same
// hops. Plain geometry: no scene, no physics.
class LedgeGraph {
public:
    struct Slab {
        lj::Vec3 min{0.0f}; // world box; max.y is the top the character stands on
        lj::Vec3 max{0.0f};
    };
    // Where a hop leaves one top and where it comes down on the other (world x, z).
    struct Hop {
        lj::Vec2 takeOff{0.0f};
        lj::Vec2 landing{0.0f};
    };

    explicit LedgeGraph(const JumpReach& inReach = JumpReach()) : m_reach(inReach) {}

    const JumpReach& Reach() const { return m_reach; }
    void SetReach(const JumpReach& inReach) { m_reach = inReach; }

    // Slabs are named by the order they were added.
    void Clear();
    // Only a slab added after every linked one, and itself not linked, may be taken back.
    void RemoveLast() { m_slabs.pop_back(); }
    void Reserve(size_t inCount) { m_slabs.reserve(inCount); }
    int Add(const Slab& inSlab);
    size_t Size() const { return m_slabs.size(); }
    const Slab& At(int inSlab) const { return m_slabs[static_cast<size_t>(inSlab)]; }
    // A slab centred at inCentre, inSize across.
    static Slab Box(const lj::Vec3& inCentre, const lj::Vec3& inSize);

    // Whether one jump takes the character from the top of inFrom to the top of inTo, and how.
    bool CanHop(int inFrom, int inTo, Hop* outHop = nullptr) const;
    // Whether slab inBlocker hangs in the way of the hop from inFrom to inTo.
    bool Blocks(int inBlocker, int inFrom, int inTo, const Hop& inHop) const;

    // The ways found from a start: parent[i] is the slab the way to i comes from (kStart for the
    // start itself, kNoWay where no way leads) and hop[i] that last hop.
    static constexpr int kStart = -1;
    static constexpr int kNoWay = -2;
    struct Ways {
        std::vector<int> parent;
        std::vector<Hop> hop;
        std::vector<int> queue; // working room
        bool Reached(int inSlab) const { return parent[static_cast<size_t>(inSlab)] != kNoWay; }
    };
    // Which way the hops of a search go: away from its start, or toward it (then parent[i] is
    // the slab the way from i goes on to, and hop[i] the hop from i to it).
    enum class Direction { From, To };
    // Every slab that hops lead to from inStart, or that leads by hops to it. With remembered hops
    // (below) only linked slabs are walked, and inBlocker, when given, takes away the hops it
    // hangs over: the ways as they would be with a ledge there.
    void Reachable(int inStart, Ways& outWays, Direction inDirection = Direction::From, int inBlocker = -1) const;
    // Marks inSlab as reached by inHop through inParent, then every slab newly reached through it.
    void Extend(int inSlab, int inParent, const Hop& inHop, Ways& ioWays,
                Direction inDirection = Direction::From) const;

    // Remembered hops, for a caller that adds slabs one by one and asks for the ways again and
    // again (the level generator): Link works out the hops between a new slab and every linked
    // one and drops those it hangs over; the ways then follow the remembered hops alone, the same
    // as asking CanHop of every pair.
    void RememberHops(bool inOn) { m_remember = inOn; }
    void Link(int inSlab);

    // Horizontal distance from a point to the slab's footprint; 0 inside.
    static float DistanceTo(const lj::Vec2& inPoint, const Slab& inSlab);
    // Horizontal distance between two footprints; 0 when they overlap.
    static float Gap(const Slab& inA, const Slab& inB);
    // A heading (x, z) along which the character can run off the slab inUnder it stands on (-1:
    // none) at inFeet and fall clear of every other one; (0, 0) when there is none.
    lj::Vec2 ClearWayDown(const lj::Vec3& inFeet, int inUnder) const;
    // How far one walks from inPoint along inDirection (x, z) before leaving the footprint.
    static float ToEdge(const lj::Vec2& inPoint, const lj::Vec2& inDirection, const Slab& inOn);

private:
    bool FindHop(const Slab& inFrom, const Slab& inTo, Hop& outHop) const;
    bool FlightIsClear(int inFrom, int inTo, const Hop& inHop) const;

    struct Edge {
        int from = 0;
        int to = 0;
        Hop hop;
        bool alive = true;
    };
    void Walk(Ways& ioWays, Direction inDirection, int inBlocker) const;

    JumpReach m_reach;
    std::vector<Slab> m_slabs;
    bool m_remember = false;
    int m_linked = 0; // slabs 0 .. m_linked - 1 are linked
    std::vector<Edge> m_edges;
    std::vector<std::vector<int>> m_out; // per linked slab, its edges out and in
    std::vector<std::vector<int>> m_in;
};
