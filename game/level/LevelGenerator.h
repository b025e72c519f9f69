#pragma once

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
};
