#include "LevelGenerator.h"

#include "BoxLedge.h"
#include "CoinLedge.h"
#include "Ledge.h"

#include "core/Log.h"
#include "core/Random.h"
#include "core/Scene.h"
#include "game/flow/GameManager.h"
#include "game/flow/PreferenceManager.h"
#include "game/flow/StoredRanges.h"
#include "game/screens/HUDHandler.h"
#include "game/screens/UIManager.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int32_t kNormal = 1;
constexpr int32_t kCoin = 2;
constexpr int32_t kBox = 3;
// From level 11 on every ledge is this wide and deep.
constexpr float kWideLedge = 5.0f;
// Draws before the generator walks the cells in order for a staircase step or a box.
constexpr int kStairDraws = 24;
constexpr int kBoxDraws = 24;
// The first mission teaches the hop: its box is as few hops from the start pad as the layout
// allows, two or else three (else it goes wherever a way leads, as on every other level).
constexpr int kFirstMissionBoxHops[] = {2, 3};
constexpr int32_t kFirstMission = 1;

// How many hops the way in inWays takes from its start to inSlab.
int HopsFromStart(const LedgeGraph::Ways& inWays, int inSlab) {
    int hops = 0;
    for (int at = inSlab; at >= 0 && hops <= static_cast<int>(inWays.parent.size()); ++hops)
        at = inWays.parent[static_cast<size_t>(at)];
    return hops - 1;
}
// Draws that would hang a normal ledge over a way, redrawn before the ledge is let be.
constexpr int kBlockedDraws = 64;
// Coin-row draws that would hang a coin ledge over a way, redrawn before the attempt is given up.
constexpr int kBlockedCoinDraws = 16;
// Walks the cells 1 <= x < inEndX (and likewise y, z) in order from a randomly drawn one until
// inFits takes one, which it leaves in outX, outY, outZ; false when none fits.
template <class Fits>
bool WalkRegionFromARandomCell(int32_t inEndX, int32_t inEndY, int32_t inEndZ, int32_t& outX, int32_t& outY,
                               int32_t& outZ, Fits&& inFits) {
    const int32_t spanY = inEndY - 1;
    const int32_t spanZ = inEndZ - 1;
    const int32_t cells = (inEndX - 1) * spanY * spanZ;
    const int32_t first = cells > 0 ? lj::Random::Range(0, cells) : 0;
    for (int32_t i = 0; i < cells; ++i) {
        const int32_t cell = (first + i) % cells;
        const int32_t x = 1 + cell / (spanY * spanZ);
        const int32_t y = 1 + (cell / spanZ) % spanY;
        const int32_t z = 1 + cell % spanZ;
        if (inFits(x, y, z)) {
            outX = x;
            outY = y;
            outZ = z;
            return true;
        }
    }
    return false;
}

} // namespace

void LevelGenerator::OnFirstRun() {
    cellSize = LedgeTemplate->GetTransform().LocalScale().x;
    m_templateBox = LedgeBoxTemplate->GetComponent<BoxLedge>()->MyBox;
    PrepareGrid();
    m_graph.SetReach(Reach);
    m_graph.RememberHops(true);
    // Enough room that no build grows the lists while a level runs.
    ledges.reserve(256);
    m_graph.Reserve(256);
    m_ways.parent.reserve(256);
    m_ways.hop.reserve(256);
    m_ways.queue.reserve(256);
    m_waysBack.parent.reserve(256);
    m_waysBack.hop.reserve(256);
    m_waysBack.queue.reserve(256);
    for (LedgeGraph::Ways* ways : {&m_scratchFrom, &m_scratchBack}) {
        ways->parent.reserve(256);
        ways->hop.reserve(256);
        ways->queue.reserve(256);
    }
    m_kept.reserve(128);
    ledge_hired.reserve(256);
    BoxLedges.reserve(64);
    CoinsLedges.reserve(64);
    GameManager::Instance()->OnGameStarted.AddListener(*this, [this] { init_spawn(); });
}

void LevelGenerator::PrepareGrid() {
    GridArray.assign(static_cast<size_t>(GridLayersX) * GridLayersY * GridLayersZ, lj::Vec3(0.0f));
    const lj::Vec3& templateScale = LedgeTemplate->GetTransform().LocalScale();
    for (int32_t i = 0; i < GridLayersX; ++i) {
        for (int32_t j = 0; j < GridLayersY; ++j) {
            for (int32_t k = 0; k < GridLayersZ; ++k) {
                const float sx = templateScale.x;
                const float jx = lj::Random::Range(-1.5f, 1.5f);
                const float sz = templateScale.z;
                const float jz = lj::Random::Range(-1.5f, 1.5f);
                GridArray[(static_cast<size_t>(i) * GridLayersY + j) * GridLayersZ + k] =
                    lj::Vec3(cellSize + (cellSize + sx) * static_cast<float>(i) + jx,
                             layer_distance + cellSize * static_cast<float>(j),
                             cellSize + (cellSize + sz) * static_cast<float>(k) + jz);
            }
        }
    }
    m_cellTaken.assign(GridArray.size(), 0);
}

int32_t LevelGenerator::BoxCountFor(int32_t inRank) const {
    if (inRank < 4) return inRank;
    int32_t boxes = static_cast<int32_t>(std::floor(static_cast<float>(inRank) * 0.5f));
    if (boxes > 30) {
        const float f = std::floor(static_cast<float>(inRank / 2) * 0.2f);
        boxes = 30 + static_cast<int32_t>(lj::Random::Range(f, f + 3.0f));
    }
    return boxes;
}

void LevelGenerator::init_spawn() {
    box_count = 0;
    Coin_Count = 0;
    Rank = PlayableLevelNumber(Max_Rank);

    DestroyPrevLevel();
    BoxLedges.clear();
    CoinsLedges.clear();
    m_ledgeWidth = Rank > 10 ? kWideLedge : LedgeTemplate->GetTransform().LocalScale().x;
    m_ledgeThickness = LedgeTemplate->GetTransform().LocalScale().y;
    if (StartPad != nullptr) {
        m_startSlab =
            m_graph.Add(LedgeGraph::Box(StartPad->GetTransform().Position(), StartPad->GetTransform().LossyScale()));
        m_graph.Link(m_startSlab);
    }

    // The start block: four tries at the corner cells of the lowest layer, a taken cell simply lost.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int32_t a = lj::Random::Range(0, 2);
        const int32_t b = lj::Random::Range(0, 2);
        SpawnLedge(a, 0, b, kNormal);
    }
    if (m_startSlab < 0 && m_graph.Size() > 0) m_startSlab = 0;
    m_graph.Reachable(m_startSlab, m_ways);
    m_waysBack.parent.clear();
    m_waysBack.hop.clear();
    m_kept.clear();

    const int32_t normalCount = Rank > 10 ? Rank : 10;
    const int32_t stairs = PlaceStaircase(normalCount);
    PlaceNormalLedges(normalCount - stairs);
    // The ways again, over every normal ledge: boxes may hang off any ledge the player can reach,
    // as long as a way leads back from them, so that no box strands the player.
    m_graph.Reachable(m_startSlab, m_ways);
    m_graph.Reachable(m_startSlab, m_waysBack, LedgeGraph::Direction::To);

    const int32_t boxes = BoxCountFor(Rank);
    PlaceBoxLedges(boxes);
    if (PreferenceManager::IsCoinConsumed() == 0) PlaceCoinLedges(boxes);

    GameManager::Instance()->TotalBoxesCount = box_count;
    HUDHandler* hud = UIManager::Instance()->HUD->GetComponent<HUDHandler>();
    hud->SetBoxesCount();
    hud->SetDispRank(PreferenceManager::DisplayLevelNumber());
}

LedgeGraph::Slab LevelGenerator::SlabAt(int32_t inX, int32_t inY, int32_t inZ) const {
    return LedgeGraph::Box(Cell(inX, inY, inZ), lj::Vec3(m_ledgeWidth, m_ledgeThickness, m_ledgeWidth));
}

bool LevelGenerator::CutsAWay(int32_t inX, int32_t inY, int32_t inZ) {
    const int blocker = m_graph.Add(SlabAt(inX, inY, inZ));
    bool cuts = false;
    auto cutsOneOf = [&](const LedgeGraph::Ways& inWays, bool inBack) {
        const int known = std::min(blocker, static_cast<int>(inWays.parent.size()));
        for (int slab = 0; slab < known; ++slab) {
            const int parent = inWays.parent[static_cast<size_t>(slab)];
            if (parent < 0) continue;
            const LedgeGraph::Hop& hop = inWays.hop[static_cast<size_t>(slab)];
            if (inBack ? m_graph.Blocks(blocker, slab, parent, hop) : m_graph.Blocks(blocker, parent, slab, hop))
                return true;
        }
        return false;
    };
    cuts = cutsOneOf(m_ways, false) || cutsOneOf(m_waysBack, true);
    // A hop it hangs over may not be the only way: look again, over the whole level, whether every
    // step of the staircase is still reached, and every box still reached and left.
    m_scratchReady = false;
    m_scratchCell = CellIndex(inX, inY, inZ);
    if (cuts) {
        m_graph.Reachable(m_startSlab, m_scratchFrom, LedgeGraph::Direction::From, blocker);
        m_graph.Reachable(m_startSlab, m_scratchBack, LedgeGraph::Direction::To, blocker);
        cuts = false;
        for (const auto& [slab, needsWayBack] : m_kept)
            if (!m_scratchFrom.Reached(slab) || (needsWayBack && !m_scratchBack.Reached(slab))) cuts = true;
        // Placed there, the ways found just now are the level's.
        m_scratchReady = !cuts;
    }
    m_graph.RemoveLast();
    return cuts;
}

bool LevelGenerator::ReachedHopTo(const LedgeGraph::Ways& inWays, int inSlab, int& outFrom,
                                  LedgeGraph::Hop& outHop) const {
    outFrom = -1;
    const int known = std::min(inSlab, static_cast<int>(inWays.parent.size()));
    for (int slab = 0; slab < known && outFrom < 0; ++slab)
        if (inWays.Reached(slab) && m_graph.CanHop(slab, inSlab, &outHop)) outFrom = slab;
    return outFrom >= 0;
}

bool LevelGenerator::LeadsUp(int inSlab, int32_t inLayer) {
    const int32_t endX = RegionEnd(BaseGridX);
    const int32_t endZ = RegionEnd(BaseGridZ);
    for (int32_t x = 1; x < endX; ++x)
        for (int32_t z = 1; z < endZ; ++z) {
            if (m_cellTaken[CellIndex(x, inLayer, z)] != 0) continue;
            const int next = m_graph.Add(SlabAt(x, inLayer, z));
            const bool hops = m_graph.CanHop(inSlab, next);
            m_graph.RemoveLast();
            if (hops) return true;
        }
    return false;
}

bool LevelGenerator::FindStep(int32_t inLayer, bool inMustLeadUp, int32_t& outX, int32_t& outZ) {
    const int32_t endX = RegionEnd(BaseGridX);
    const int32_t endZ = RegionEnd(BaseGridZ);
    const bool top = inLayer + 1 >= RegionEnd(BaseGridY);
    // A step is reached from a ledge the player reaches now, and it hangs over no hop the steps
    // below rely on: placed after a landing, a step can come to lie right above an earlier one.
    // When it hangs over other hops, it must be reached in the ways as they will be.
    auto reached = [&](int32_t inX, int32_t inZ, const LedgeGraph::Ways& inWays) {
        const int step = m_graph.Add(SlabAt(inX, inLayer, inZ));
        int from = -1;
        LedgeGraph::Hop hop;
        const bool fit = ReachedHopTo(inWays, step, from, hop) && (!inMustLeadUp || top || LeadsUp(step, inLayer + 1));
        m_graph.RemoveLast();
        return fit;
    };
    auto fits = [&](int32_t inX, int32_t inZ) {
        if (m_cellTaken[CellIndex(inX, inLayer, inZ)] != 0) return false;
        if (!reached(inX, inZ, m_ways) || CutsAWay(inX, inLayer, inZ)) return false;
        return !m_scratchReady || reached(inX, inZ, m_scratchFrom);
    };
    for (int draw = 0; draw < kStairDraws; ++draw) {
        outX = lj::Random::Range(1, endX);
        outZ = lj::Random::Range(1, endZ);
        if (fits(outX, outZ)) return true;
    }
    // The draws missed: walk the layer's cells from a random one.
    const int32_t cells = (endX - 1) * (endZ - 1);
    const int32_t first = cells > 0 ? lj::Random::Range(0, cells) : 0;
    for (int32_t i = 0; i < cells; ++i) {
        const int32_t cell = (first + i) % cells;
        outX = 1 + cell / (endZ - 1);
        outZ = 1 + cell % (endZ - 1);
        if (fits(outX, outZ)) return true;
    }
    return false;
}

void LevelGenerator::PlaceStep(int32_t inX, int32_t inY, int32_t inZ) {
    SpawnLedge(inX, inY, inZ, kNormal);
    const int step = static_cast<int>(m_graph.Size()) - 1;
    m_kept.emplace_back(step, false);
    int from = -1;
    LedgeGraph::Hop hop;
    ReachedHopTo(m_ways, step, from, hop);
    m_graph.Extend(step, from, hop, m_ways);
}

int32_t LevelGenerator::PlaceStaircase(int32_t inLimit) {
    if (m_startSlab < 0) return 0;
    int32_t placed = 0;
    for (int32_t y = 1; y < RegionEnd(BaseGridY) && placed < inLimit; ++y) {
        // A step is reached from a ledge the player already reaches; one that leads on up is
        // preferred.
        int32_t x = 0;
        int32_t z = 0;
        bool found = FindStep(y, true, x, z) || FindStep(y, false, x, z);
        // Nothing on this layer is reached from below: a landing on the layer below first, from
        // which this one is (it counts as one of the normal ledges).
        if (!found && y > 1 && placed + 1 < inLimit && FindStep(y - 1, true, x, z)) {
            PlaceStep(x, y - 1, z);
            ++placed;
            found = FindStep(y, true, x, z) || FindStep(y, false, x, z);
        }
        if (!found) {
            lj::Log::Warning("level {}: the way up ends at layer {}", Rank, y - 1);
            break;
        }
        PlaceStep(x, y, z);
        ++placed;
    }
    return placed;
}

void LevelGenerator::PlaceNormalLedges(int32_t inCount) {
    const int32_t endX = RegionEnd(BaseGridX);
    const int32_t endY = RegionEnd(BaseGridY);
    const int32_t endZ = RegionEnd(BaseGridZ);
    int blockedDraws = 0;
    for (int32_t placed = 0; placed < inCount;) {
        int32_t x = lj::Random::Range(1, endX);
        int32_t y = lj::Random::Range(1, endY);
        int32_t z = lj::Random::Range(1, endZ);
        if (m_cellTaken[CellIndex(x, y, z)] != 0) continue;
        // A ledge over the way up is drawn again, a few times; then the free cells are walked in
        // order for one that hangs over nothing, and only when there is none is the ledge let be.
        if (CutsAWay(x, y, z)) {
            if (++blockedDraws < kBlockedDraws) continue;
            int32_t cx = 0, cy = 0, cz = 0;
            if (WalkRegionFromARandomCell(endX, endY, endZ, cx, cy, cz, [&](int32_t inX, int32_t inY, int32_t inZ) {
                    return m_cellTaken[CellIndex(inX, inY, inZ)] == 0 && !CutsAWay(inX, inY, inZ);
                })) {
                x = cx;
                y = cy;
                z = cz;
            }
        }
        SpawnLedge(x, y, z, kNormal);
        blockedDraws = 0;
        ++placed;
    }
}

bool LevelGenerator::BoxCellFits(int32_t inX, int32_t inY, int32_t inZ, int inHopLimit, int& outParent,
                                 LedgeGraph::Hop& outHop, int& outNext, LedgeGraph::Hop& outNextHop) {
    if (m_cellTaken[CellIndex(inX, inY, inZ)] != 0) return false;
    // A hop onto it from a ledge the player reaches, and one on from it to a ledge that leads back
    // to the start, as the ways stand.
    auto hops = [&](const LedgeGraph::Ways& inFrom, const LedgeGraph::Ways& inBack) {
        const int box = m_graph.Add(SlabAt(inX, inY, inZ));
        outParent = -1;
        outNext = -1;
        const int known = std::min(box, static_cast<int>(inFrom.parent.size()));
        for (int slab = 0; slab < known && outParent < 0; ++slab)
            if (inFrom.Reached(slab) && (inHopLimit <= 0 || HopsFromStart(inFrom, slab) < inHopLimit) &&
                m_graph.CanHop(slab, box, &outHop))
                outParent = slab;
        const int knownBack = std::min(box, static_cast<int>(inBack.parent.size()));
        for (int slab = 0; slab < knownBack && outParent >= 0 && outNext < 0; ++slab)
            if (inBack.Reached(slab) && m_graph.CanHop(box, slab, &outNextHop)) outNext = slab;
        m_graph.RemoveLast();
        return outParent >= 0 && outNext >= 0;
    };
    if (!hops(m_ways, m_waysBack) || CutsAWay(inX, inY, inZ)) return false;
    // The box hangs over hops, but none that a kept ledge needs: the ways change, and the hops
    // onto and off the box must hold in the new ones.
    return !m_scratchReady || hops(m_scratchFrom, m_scratchBack);
}

bool LevelGenerator::FindBoxCell(int32_t& outX, int32_t& outY, int32_t& outZ, int& outParent, LedgeGraph::Hop& outHop,
                                 int& outNext, LedgeGraph::Hop& outNextHop) {
    if (Rank == kFirstMission) {
        for (const int limit : kFirstMissionBoxHops)
            if (FindBoxCellWithin(limit, outX, outY, outZ, outParent, outHop, outNext, outNextHop)) return true;
    }
    return FindBoxCellWithin(0, outX, outY, outZ, outParent, outHop, outNext, outNextHop);
}

bool LevelGenerator::FindBoxCellWithin(int inHopLimit, int32_t& outX, int32_t& outY, int32_t& outZ, int& outParent,
                                       LedgeGraph::Hop& outHop, int& outNext, LedgeGraph::Hop& outNextHop) {
    const int32_t endX = RegionEnd(BaseGridX);
    const int32_t endY = RegionEnd(BaseGridY);
    const int32_t endZ = RegionEnd(BaseGridZ);
    for (int draw = 0; draw < kBoxDraws; ++draw) {
        outX = lj::Random::Range(1, endX);
        outY = lj::Random::Range(1, endY);
        outZ = lj::Random::Range(1, endZ);
        if (BoxCellFits(outX, outY, outZ, inHopLimit, outParent, outHop, outNext, outNextHop)) return true;
    }
    // The draws missed: walk the region's cells from a random one.
    return WalkRegionFromARandomCell(endX, endY, endZ, outX, outY, outZ, [&](int32_t inX, int32_t inY, int32_t inZ) {
        return BoxCellFits(inX, inY, inZ, inHopLimit, outParent, outHop, outNext, outNextHop);
    });
}

void LevelGenerator::PlaceBoxLedges(int32_t inCount) {
    const bool retryTakenCells = Rank <= 9;
    for (int32_t attempt = 0; attempt < inCount; ++attempt) {
        int32_t x = 0, y = 0, z = 0;
        int parent = -1;
        int next = -1;
        LedgeGraph::Hop hop;
        LedgeGraph::Hop nextHop;
        if (FindBoxCell(x, y, z, parent, hop, next, nextHop)) {
            SpawnLedge(x, y, z, kBox);
            const int box = static_cast<int>(m_graph.Size()) - 1;
            m_kept.emplace_back(box, true);
            m_graph.Extend(box, parent, hop, m_ways);
            m_graph.Extend(box, next, nextHop, m_waysBack, LedgeGraph::Direction::To);
            continue;
        }
        // No cell is within reach: the box goes where the draws take it, as levels always had it
        // (a lost attempt from level 10 on).
        lj::Log::Warning("level {}: no reachable cell left for box {}", Rank, attempt + 1);
        while (true) {
            x = lj::Random::Range(1, RegionEnd(BaseGridX));
            y = lj::Random::Range(1, RegionEnd(BaseGridY));
            z = lj::Random::Range(1, RegionEnd(BaseGridZ));
            if (SpawnLedge(x, y, z, kBox) || !retryTakenCells) break;
        }
    }
}

void LevelGenerator::PlaceCoinLedges(int32_t inAttempts) {
    const bool retryTakenCells = Rank <= 9;
    const float low = static_cast<float>(BaseGridX - 4);
    const float high = static_cast<float>(BaseGridX) * 1.5f;
    // The pass offers what it places: a build whose every attempt is lost offers no coins, not
    // the last level's.
    GameManager::Instance()->CoinsInCurrentLevel = 0;
    int blockedDraws = 0;
    for (int32_t attempt = 0; attempt < inAttempts;) {
        const int32_t x = static_cast<int32_t>(std::floor(lj::Random::Range(low, high)));
        if (m_cellTaken[CellIndex(x, BaseGridY, BaseGridZ)] != 0) {
            if (!retryTakenCells) ++attempt;
            continue;
        }
        // A coin ledge over a way to a box is drawn again, a few times; then the attempt is lost
        // (the lower levels, whose coin row lies above every way, never get here).
        if (CutsAWay(x, BaseGridY, BaseGridZ)) {
            if (++blockedDraws < kBlockedCoinDraws) continue;
            blockedDraws = 0;
            ++attempt;
            continue;
        }
        SpawnLedge(x, BaseGridY, BaseGridZ, kCoin);
        blockedDraws = 0;
        ++attempt;
    }
}

bool LevelGenerator::SpawnLedge(int32_t inX, int32_t inY, int32_t inZ, int32_t inType) {
    if (!InGrid(inX, inY, inZ)) {
        lj::Log::Warning("level: cell ({}, {}, {}) is outside the {}x{}x{} grid; no ledge placed there", inX, inY, inZ,
                         GridLayersX, GridLayersY, GridLayersZ);
        return false;
    }
    const size_t cell = CellIndex(inX, inY, inZ);
    if (m_cellTaken[cell] != 0) return false;
    const lj::Vec3 p = GridArray[cell];

    lj::SceneObject* ledgeTemplate = LedgeTemplate;
    if (inType == kBox) {
        ledgeTemplate = LedgeBoxTemplate;
        m_templateBox->SetActive(true);
        ++box_count;
    } else if (inType == kCoin) {
        ledgeTemplate = LedgeCoinTemplate;
        ++Coin_Count;
        GameManager::Instance()->CoinsInCurrentLevel = 3 * Coin_Count;
    }

    lj::SceneObject& instance = GetScene().Pool().Obtain(*ledgeTemplate, p, lj::IdentityRotation());
    if (inType == kCoin) {
        CoinsLedges.push_back(instance.GetComponent<Ledge>());
        instance.GetComponent<CoinLedge>()->SetMyCoinsTrue();
    } else if (inType == kBox) {
        BoxLedges.push_back(instance.GetComponent<Ledge>());
    }
    if (Rank > 10) {
        lj::Transform& placement = instance.GetTransform();
        placement.SetLocalScale(lj::Vec3(kWideLedge, placement.LocalScale().y, kWideLedge));
    }
    ledges.push_back(&instance);
    ledge_hired.push_back(p);
    m_graph.Link(m_graph.Add(SlabAt(inX, inY, inZ)));
    if (m_scratchReady && m_scratchCell == cell) {
        // The cell was looked at last, with its ledge in place: the ways over the level as it
        // now stands (some hops it hangs over are gone).
        std::swap(m_ways, m_scratchFrom);
        std::swap(m_waysBack, m_scratchBack);
    }
    m_scratchReady = false;
    m_cellTaken[cell] = 1;
    return true;
}

void LevelGenerator::DestroyPrevLevel() {
    ++m_builds;
    ledge_hired.clear();
    m_graph.Clear();
    m_startSlab = -1;
    std::fill(m_cellTaken.begin(), m_cellTaken.end(), uint8_t{0});
    for (lj::SceneObject* ledge : ledges) GetScene().Pool().Release(*ledge);
    ledges.clear();
}

void LevelGenerator::OnPlayNext() { GetScene().RequestLoadScene(GetScene().ActiveSceneName()); }
