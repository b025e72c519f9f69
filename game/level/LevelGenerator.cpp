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
} // namespace

void LevelGenerator::OnFirstRun() {
    cellSize = LedgeTemplate->GetTransform().LocalScale().x;
    m_templateBox = LedgeBoxTemplate->GetComponent<BoxLedge>()->MyBox;
    PrepareGrid();
    // Enough room that no build grows the lists while a level runs.
    ledges.reserve(256);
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

    // The start block: four tries at the corner cells of the lowest layer, a taken cell simply lost.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int32_t a = lj::Random::Range(0, 2);
        const int32_t b = lj::Random::Range(0, 2);
        SpawnLedge(a, 0, b, kNormal);
    }

    const int32_t spread = Rank / 10;
    const int32_t normalCount = Rank > 10 ? Rank : 10;
    for (int32_t placed = 0; placed < normalCount;) {
        const int32_t x = lj::Random::Range(1, BaseGridX + spread);
        const int32_t y = lj::Random::Range(1, BaseGridY + spread);
        const int32_t z = lj::Random::Range(1, BaseGridZ + spread);
        if (SpawnLedge(x, y, z, kNormal)) ++placed;
    }

    const int32_t boxes = BoxCountFor(Rank);
    const bool retryTakenCells = Rank <= 9;
    for (int32_t attempt = 0; attempt < boxes;) {
        const int32_t x = lj::Random::Range(1, BaseGridX + spread);
        const int32_t y = lj::Random::Range(1, BaseGridY + spread);
        const int32_t z = lj::Random::Range(1, BaseGridZ + spread);
        if (SpawnLedge(x, y, z, kBox) || !retryTakenCells) ++attempt;
    }

    if (PreferenceManager::IsCoinConsumed() == 0) {
        for (int32_t attempt = 0; attempt < boxes;) {
            const float low = static_cast<float>(BaseGridX - 4);
            const float high = static_cast<float>(BaseGridX) * 1.5f;
            const int32_t x = static_cast<int32_t>(std::floor(lj::Random::Range(low, high)));
            if (SpawnLedge(x, BaseGridY, BaseGridZ, kCoin) || !retryTakenCells) ++attempt;
        }
    }

    GameManager::Instance()->TotalBoxesCount = box_count;
    HUDHandler* hud = UIManager::Instance()->HUD->GetComponent<HUDHandler>();
    hud->SetBoxesCount();
    hud->SetDispRank(PreferenceManager::DisplayLevelNumber());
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
        placement.SetLocalScale(lj::Vec3(5.0f, placement.LocalScale().y, 5.0f));
    }
    ledges.push_back(&instance);
    ledge_hired.push_back(p);
    m_cellTaken[cell] = 1;
    return true;
}

void LevelGenerator::DestroyPrevLevel() {
    ledge_hired.clear();
    std::fill(m_cellTaken.begin(), m_cellTaken.end(), uint8_t{0});
    for (lj::SceneObject* ledge : ledges) GetScene().Pool().Release(*ledge);
    ledges.clear();
}

void LevelGenerator::OnPlayNext() { GetScene().RequestLoadScene(GetScene().ActiveSceneName()); }
