#pragma once

#include "JumpReach.h"
#include "LedgeGraph.h"

#include "core/Component.h"
#include "core/Math.h"

#include <cassert>
#include <cstdint>
#include <vector>

class Ledge;

// Makes the levels: a grid of candidate cells computed once, then for every build as many normal,
// box and coin ledges as the stored level number asks, taken from and given back to the pool.
class LevelGenerator : public lj::ComponentOf<LevelGenerator> {
public:
    // Templates, authored with the scene.
    lj::SceneObject* LedgeTemplate = nullptr;
    lj::SceneObject* LedgeCoinTemplate = nullptr;
    lj::SceneObject* LedgeBoxTemplate = nullptr;

    std::vector<lj::SceneObject*> ledges;
    std::vector<lj::Vec3> ledge_hired;

    int32_t Rank = 0;
    int32_t DispRank = 0;
    int32_t Max_Rank = 100;
    float cellSize = 0.0f;

    int32_t GridLayersX = 0, GridLayersY = 0, GridLayersZ = 0;
    int32_t BaseGridX = 0, BaseGridY = 0, BaseGridZ = 0;
    float layer_distance = 10.0f;

    int32_t box_count = 0;
    int32_t Coin_Count = 0;

    // World position of every cell, x outermost: index with Cell(x, y, z).
    std::vector<lj::Vec3> GridArray;

    std::vector<Ledge*> BoxLedges;
    std::vector<Ledge*> CoinsLedges;

    // What the character's jump surely crosses, authored from its tuning: every build keeps a way
    // from the start to each box within it.
    JumpReach Reach;
    // The pad the character starts on, authored with the scene; the ways start from it (without
    // it, from the start block).
    lj::SceneObject* StartPad = nullptr;

    // The current level's ledges as the hops between them see them: the start pad first (when
    // authored), then every ledge in placement order.
    const LedgeGraph& Graph() const { return m_graph; }
    // The slab of the graph that the ways start from, or -1 in an empty level.
    int StartSlab() const { return m_startSlab; }
    // Counts the builds and teardowns, so a reader of the ledges knows when they changed.
    uint32_t Builds() const { return m_builds; }

    const lj::Vec3& Cell(int32_t inX, int32_t inY, int32_t inZ) const { return GridArray[CellIndex(inX, inY, inZ)]; }

    void OnFirstRun() override;

    // Builds a level for the stored level number, emptying the current one first.
    void init_spawn();
    // Gives every ledge of the current level back to the pool.
    void DestroyPrevLevel();
    // Loads the active scene again by its name.
    void OnPlayNext();

private:
    void PrepareGrid();
    bool SpawnLedge(int32_t inX, int32_t inY, int32_t inZ, int32_t inType);
    int32_t BoxCountFor(int32_t inRank) const;

    // The way up: one normal ledge per layer, each a sure hop from the one below. Returns how
    // many it placed.
    int32_t PlaceStaircase(int32_t inLimit);
    // A free cell of layer inLayer that a reached ledge hops to (and, when asked, from which a cell
    // of the layer above is in reach).
    bool FindStep(int32_t inLayer, bool inMustLeadUp, int32_t& outX, int32_t& outZ);
    void PlaceStep(int32_t inX, int32_t inY, int32_t inZ);
    bool ReachedHopTo(const LedgeGraph::Ways& inWays, int inSlab, int& outFrom, LedgeGraph::Hop& outHop) const;
    bool LeadsUp(int inSlab, int32_t inLayer);
    void PlaceNormalLedges(int32_t inCount);
    void PlaceBoxLedges(int32_t inCount);
    void PlaceCoinLedges(int32_t inAttempts);
    // A free cell of the normal and box region where a box ledge is reached from the start and
    // leads back to it, without cutting any way found so far; false when none was found.
    bool FindBoxCell(int32_t& outX, int32_t& outY, int32_t& outZ, int& outParent, LedgeGraph::Hop& outHop, int& outNext,
                     LedgeGraph::Hop& outNextHop);
    // The draws, then the walk, for a box cell reached from the start in at most inHopLimit hops
    // (0: any number).
    bool FindBoxCellWithin(int inHopLimit, int32_t& outX, int32_t& outY, int32_t& outZ, int& outParent,
                           LedgeGraph::Hop& outHop, int& outNext, LedgeGraph::Hop& outNextHop);
    bool BoxCellFits(int32_t inX, int32_t inY, int32_t inZ, int inHopLimit, int& outParent, LedgeGraph::Hop& outHop,
                     int& outNext, LedgeGraph::Hop& outNextHop);
    // Whether a ledge in that cell would hang in the way of a hop the ways rely on.
    bool CutsAWay(int32_t inX, int32_t inY, int32_t inZ);
    LedgeGraph::Slab SlabAt(int32_t inX, int32_t inY, int32_t inZ) const;
    int32_t RegionEnd(int32_t inBase) const { return inBase + Rank / 10; }
    // Release builds check too: a cell outside the grid would be written past the end of the lists.
    bool InGrid(int32_t inX, int32_t inY, int32_t inZ) const {
        return inX >= 0 && inX < GridLayersX && inY >= 0 && inY < GridLayersY && inZ >= 0 && inZ < GridLayersZ;
    }
    size_t CellIndex(int32_t inX, int32_t inY, int32_t inZ) const {
        assert(inX >= 0 && inX < GridLayersX && inY >= 0 && inY < GridLayersY && inZ >= 0 && inZ < GridLayersZ &&
               "a cell outside the grid: check the scene's grid values against Max_Rank");
        return (static_cast<size_t>(inX) * GridLayersY + inY) * GridLayersZ + inZ;
    }

    // The box template's box, looked up once: every box ledge placed shows it.
    lj::SceneObject* m_templateBox = nullptr;
    // Which cells ledge_hired holds, by cell index: a level-100 build asks hundreds of times, and
    // a scan of the list each time made the build quadratic.
    std::vector<uint8_t> m_cellTaken;

    LedgeGraph m_graph;
    LedgeGraph::Ways m_ways;     // from the start
    LedgeGraph::Ways m_waysBack; // back to the start
    LedgeGraph::Ways m_scratchFrom;
    LedgeGraph::Ways m_scratchBack;
    // The slabs every later ledge must leave reachable: the staircase's steps, and the boxes,
    // which must also lead back (true).
    std::vector<std::pair<int, bool>> m_kept;
    // The scratch ways are those of the cell last looked at, m_scratchCell; a ledge placed in any
    // other cell leaves them unused.
    bool m_scratchReady = false;
    size_t m_scratchCell = 0;
    int m_startSlab = -1;
    uint32_t m_builds = 0;
    float m_ledgeWidth = 0.0f;
    float m_ledgeThickness = 0.0f;
};
