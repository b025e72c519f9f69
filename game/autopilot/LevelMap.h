#pragma once

#include "game/level/LedgeGraph.h"

#include "core/Math.h"

#include <vector>

class LevelGenerator;
namespace lj {
class SceneObject;
}

// What the autopilot sees of a level: the start pad and every ledge in the scene as slabs of a
// ledge graph, under the reach the level was built for, and the fewest-hops routes over them.
class LevelMap {
public:
    LevelMap();

    // Reads the start pad and the generator's ledges where they stand now.
    void Read(const LevelGenerator& inGenerator);
    // Plans with bold hops from now on (a larger share of the jump's travel), or sure ones again.
    void SetBold(bool inBold);
    bool Bold() const { return m_bold; }
    const LedgeGraph& Graph() const { return m_graph; }
    size_t Size() const { return m_objects.size(); }
    const lj::SceneObject& Object(int inSlab) const { return *m_objects[static_cast<size_t>(inSlab)]; }
    int SlabOf(const lj::SceneObject& inLedge) const;

    // The slab whose top the feet stand on (within inOverhang of its edge), or -1.
    int Under(const lj::Vec3& inFeet, float inOverhang) const;
    bool Stands(int inSlab, const lj::Vec3& inFeet, float inOverhang) const;

    // Hop routes from inFrom to every slab, fewest hops first, then the shortest flights, leaving
    // out the hops in inAvoid (from, to). Call before RouteTo.
    void PlanFrom(int inFrom, const std::vector<std::pair<int, int>>& inAvoid = {});
    bool Reaches(int inSlab) const { return m_previous[static_cast<size_t>(inSlab)] != kNone || inSlab == m_from; }
    float Cost(int inSlab) const { return m_cost[static_cast<size_t>(inSlab)]; }
    // Of the box ledges whose box is still there, the one planned the cheapest way to, or -1.
    int NearestBoxLeft(const LevelGenerator& inGenerator) const;
    // Whether the box of the box ledge inLedge is still there to collect.
    static bool BoxLeft(const lj::SceneObject& inLedge);
    // The slabs from the planned start to inGoal, both included; empty when none leads there.
    void RouteTo(int inGoal, std::vector<int>& outRoute) const;
    // The hop between two slabs of a route, as the graph makes it.
    bool HopOf(int inFrom, int inTo, LedgeGraph::Hop& outHop) const { return m_graph.CanHop(inFrom, inTo, &outHop); }

private:
    static constexpr int kNone = -1;
    LedgeGraph m_graph;
    std::vector<const lj::SceneObject*> m_objects;
    std::vector<float> m_cost;
    std::vector<int> m_previous;
    std::vector<uint8_t> m_done;
    int m_from = -1;
    JumpReach m_sure;
    bool m_bold = false;
};
