#include "../../play/PlayHarness.h"

#include "core/Scene.h"
#include "game/flow/GameManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/level/BoxLedge.h"
#include "game/level/CoinLedge.h"
#include "game/level/Ledge.h"
#include "game/level/LevelGenerator.h"
#include "game/scene/GameScene.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace {

// Each ledge falls into exactly one of the four counts. Both flags start true and can only be
// cleared, so a level that mixes ledges scaled to 5 with others ends with both false.
struct Census {
    int start = 0, normal = 0, box = 0, coin = 0;
    bool allWide = true, noneWide = true;
};

Census Count(const LevelGenerator& inGenerator) {
    Census census;
    // The exact comparison with this height works only while all cells of layer 0 share it and a
    // ledge takes its cell's position unchanged.
    const float startLayerY = inGenerator.Cell(0, 0, 0).y;
    for (const lj::SceneObject* ledge : inGenerator.ledges) {
        const lj::Vec3 scale = ledge->GetTransform().LocalScale();
        census.allWide &= scale.x == 5.0f && scale.z == 5.0f;
        census.noneWide &= scale.x != 5.0f;
        // The components are asked first; height only separates the start block from the normal
        // ledges, which carry neither component.
        if (ledge->GetComponent<BoxLedge>() != nullptr)
            ++census.box;
        else if (ledge->GetComponent<CoinLedge>() != nullptr)
            ++census.coin;
        else if (ledge->GetTransform().Position().y == startLayerY)
            ++census.start;
        else
            ++census.normal;
    }
    return census;
}

LevelGenerator& Generator() { return *ReferenceManager::Instance()->levelGenerator; }

// Both keys are written on each call, before init_spawn, so a consumed coin from an earlier build
// does not carry over.
void Build(PlayHarness& ioGame, int32_t inLevel, int32_t inCoinConsumed = 0) {
    ioGame.Store("LEVEL", inLevel);
    ioGame.Store("COIN_CONSUMED", inCoinConsumed);
    Generator().init_spawn();
}

} // namespace

TEST(LevelGenerator, CountsFollowTheLevelNumber) {
    struct Row {
        int32_t level;
        int normal;
        int boxesLow, boxesHigh; // B; from level 10 on a colliding attempt is lost
        bool boxesMayBeLost;
        bool wide;
    };
    const Row rows[] = {
        {1, 10, 1, 1, false, false},    {3, 10, 3, 3, false, false},  {4, 10, 2, 2, false, false},
        {9, 10, 4, 4, false, false},    {10, 10, 5, 5, true, false},  {11, 11, 5, 5, true, true},
        {20, 20, 10, 10, true, true},   {61, 61, 30, 30, true, true}, {62, 62, 36, 39, true, true},
        {100, 100, 40, 43, true, true},
    };
    PlayHarness game;
    game.RunFrames(1);
    for (const Row& row : rows) {
        for (int build = 0; build < 5; ++build) {
            SCOPED_TRACE("level " + std::to_string(row.level) + ", build " + std::to_string(build));
            Build(game, row.level);
            const LevelGenerator& generator = Generator();
            const Census census = Count(generator);
            EXPECT_GE(census.start, 1);
            EXPECT_LE(census.start, 4);
            EXPECT_EQ(census.normal, row.normal);
            EXPECT_LE(census.box, row.boxesHigh);
            EXPECT_GE(census.box, row.boxesMayBeLost ? 0 : row.boxesLow);
            if (!row.boxesMayBeLost) {
                EXPECT_EQ(census.coin, row.boxesLow) << "one coin ledge per box attempt";
            }
            EXPECT_LE(census.coin, row.boxesHigh);
            EXPECT_EQ(generator.box_count, census.box);
            EXPECT_EQ(GameManager::Instance()->TotalBoxesCount, census.box);
            EXPECT_EQ(GameManager::Instance()->CoinsInCurrentLevel, 3 * census.coin);
            EXPECT_EQ(generator.BoxLedges.size(), static_cast<size_t>(census.box));
            EXPECT_EQ(generator.CoinsLedges.size(), static_cast<size_t>(census.coin));
            EXPECT_EQ(row.wide ? census.allWide : census.noneWide, true);
            EXPECT_EQ(generator.ledge_hired.size(), generator.ledges.size());
        }
    }
}

TEST(LevelGenerator, TheBoxCountJumpsPastThirtyAtLevelSixtyTwo) {
    PlayHarness game;
    game.RunFrames(1);
    int most = 0;
    for (int build = 0; build < 20; ++build) {
        Build(game, 62);
        most = std::max(most, Generator().box_count);
    }
    // Lost attempts only ever lower a build's count; over twenty builds the drawn 36 to 39 shows.
    EXPECT_GT(most, 30);
    EXPECT_LE(most, 39);
}

TEST(LevelGenerator, AConsumedCoinLeavesTheLevelWithoutCoinLedges) {
    PlayHarness game;
    game.RunFrames(1);
    Build(game, 1);
    // The one coin ledge of level 1 gives 3, a value that can be recognised if the next build
    // leaves it alone.
    ASSERT_EQ(GameManager::Instance()->CoinsInCurrentLevel, 3);
    Build(game, 5, /*inCoinConsumed=*/1);
    EXPECT_TRUE(Generator().CoinsLedges.empty());
    EXPECT_EQ(Count(Generator()).coin, 0);
    EXPECT_EQ(GameManager::Instance()->CoinsInCurrentLevel, 3) << "not written when the coin pass is skipped";
}

TEST(LevelGenerator, TheGridIsMadeOnceAndEveryBuildLaysANewLayoutOverIt) {
    PlayHarness game;
    game.RunFrames(1);
    // A copy, not a reference: the comparison after the builds would otherwise set the grid
    // against itself.
    const std::vector<lj::Vec3> grid = Generator().GridArray;
    ASSERT_FALSE(grid.empty());
    Build(game, 5);
    const std::vector<lj::Vec3> first = Generator().ledge_hired;
    Build(game, 5);
    EXPECT_NE(Generator().ledge_hired, first) << "the same level twice gives two layouts";
    EXPECT_EQ(Generator().GridArray, grid) << "the jitter of a cell lasts as long as the scene";
    for (const lj::Vec3& p : Generator().ledge_hired)
        EXPECT_NE(std::find(grid.begin(), grid.end(), p), grid.end()) << "every ledge stands on a cell";

    // Normal and box ledges never use index 0; layer 0 holds only the start block.
    const float startLayerY = Generator().Cell(0, 0, 0).y;
    for (const Ledge* box : Generator().BoxLedges) EXPECT_GT(box->Owner().GetTransform().Position().y, startLayerY);
}

TEST(LevelGenerator, EveryLevelUpToTheTopStaysInsideTheGrid) {
    PlayHarness game;
    game.RunFrames(1);
    EXPECT_EQ(SceneLevelTuning().Problem(), "");
    // Cell() checks every index it is given in this build; a draw outside the grid stops the test.
    for (int32_t level = 1; level <= Generator().Max_Rank; ++level)
        for (int build = 0; build < 3; ++build) Build(game, level);
    // The last build was the top level, and from level 11 on the normal ledges equal the level
    // number, so this also pins the top at 100.
    EXPECT_EQ(Count(Generator()).normal, 100);
}

TEST(LevelGenerator, BrokenGridValuesAreNamed) {
    LevelTuning tuning;
    EXPECT_EQ(tuning.Problem(), "");
    tuning.GridLayersX = 13;
    EXPECT_NE(tuning.Problem().find("highest level"), std::string::npos);
    // Back to the defaults before each new break, so that a reported problem belongs to the value
    // changed last.
    tuning = LevelTuning{};
    tuning.BaseGridX = 3;
    EXPECT_FALSE(tuning.Problem().empty());
    tuning = LevelTuning{};
    tuning.BaseGridY = 2;
    tuning.BaseGridZ = 2;
    EXPECT_NE(tuning.Problem().find("room"), std::string::npos);
}

TEST(LevelGenerator, LedgesComeBackFromThePoolMostRecentlyReleasedFirst) {
    PlayHarness game;
    game.RunFrames(1);
    // Without coin ledges only two kinds remain, those with a box and those without, which is all
    // that the lambda below tells apart.
    Build(game, 1, /*inCoinConsumed=*/1);
    const std::vector<lj::SceneObject*> first = Generator().ledges;
    const size_t objectsAfterFirstBuild = game.Scene().ObjectCount();

    Generator().DestroyPrevLevel();
    Generator().DestroyPrevLevel(); // on an empty level: nothing more
    for (lj::SceneObject* ledge : first) EXPECT_FALSE(ledge->IsActiveInScene());

    Build(game, 1, /*inCoinConsumed=*/1);
    // The start block comes first; the last normal ledge released is the first one handed out.
    std::vector<lj::SceneObject*> normalsReleased;
    // Keeps placement order and includes the start block, which has no box either; its last entry
    // is therefore the ledge released last.
    for (lj::SceneObject* ledge : first)
        if (ledge->GetComponent<BoxLedge>() == nullptr) normalsReleased.push_back(ledge);
    EXPECT_EQ(Generator().ledges.front(), normalsReleased.back());
    // The start block varies from build to build: of each kind, as many ledges as both builds
    // have come from the first one's, and a new instance only for the rest.
    auto kinds = [](const std::vector<lj::SceneObject*>& inLedges, bool inBoxes) {
        std::set<lj::SceneObject*> found;
        for (lj::SceneObject* ledge : inLedges)
            if ((ledge->GetComponent<BoxLedge>() != nullptr) == inBoxes) found.insert(ledge);
        return found;
    };
    size_t fresh = 0;
    for (bool boxes : {false, true}) {
        const std::set<lj::SceneObject*> before = kinds(first, boxes);
        const std::set<lj::SceneObject*> after = kinds(Generator().ledges, boxes);
        size_t reused = 0;
        for (lj::SceneObject* ledge : after) reused += before.count(ledge);
        // With 13 boxless ledges before and 11 now, all 11 are old ones; with 11 before and 13
        // now, 11 are old and 2 are fresh.
        EXPECT_EQ(reused, std::min(before.size(), after.size())) << "no new instance while released ones wait";
        fresh += after.size() - reused;
    }
    // Only a build without fresh instances can leave the scene's object count unchanged.
    if (fresh == 0) {
        EXPECT_EQ(game.Scene().ObjectCount(), objectsAfterFirstBuild);
    }
}

TEST(LevelGenerator, ABoxCollectedInAnEarlierLevelIsBackWhenTheLedgeServesAgain) {
    PlayHarness game;
    game.RunFrames(1);
    Build(game, 1);
    // Level 1 has a single box ledge and a single coin ledge, so the next build has to hand out
    // these same two again.
    lj::SceneObject* box = Generator().BoxLedges.front()->Owner().GetComponent<BoxLedge>()->MyBox;
    CoinLedge* coins = Generator().CoinsLedges.front()->Owner().GetComponent<CoinLedge>();
    box->SetActive(false);
    coins->MyCoins[1]->SetActive(false);
    Build(game, 1);
    EXPECT_TRUE(Generator().BoxLedges.front()->Owner().GetComponent<BoxLedge>()->MyBox->IsActiveInScene());
    for (lj::SceneObject* coin : Generator().CoinsLedges.front()->Owner().GetComponent<CoinLedge>()->MyCoins)
        EXPECT_TRUE(coin->IsActiveInScene());

    // A ledge narrowed at level 11 keeps its width when it serves a lower level again.
    Build(game, 11);
    // Level 1 on its own sets no ledge to 5, as the count test shows, so a scale of 5 found here
    // was left by the level 11 build.
    Build(game, 1);
    bool anyWide = false;
    for (const lj::SceneObject* ledge : Generator().ledges) anyWide |= ledge->GetTransform().LocalScale().x == 5.0f;
    EXPECT_TRUE(anyWide);
}
