#include "physics/StillTree.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

using lj::StillTree;

namespace {

btDbvtVolume BoxAt(const btVector3& inCentre, btScalar inHalf) {
    return btDbvtVolume::FromCE(inCentre, btVector3(inHalf, inHalf, inHalf));
}

struct Collect : btDbvt::ICollide {
    void Process(const btDbvtNode* inLeaf) override { found.insert(inLeaf); }
    std::set<const btDbvtNode*> found;
};

// Every inner node holds its children, which point back at it, and the leaves are all there.
int CheckNode(const btDbvtNode* inNode, const btDbvtNode* inParent) {
    EXPECT_EQ(inNode->parent, inParent);
    if (inNode->isleaf()) return 1;
    for (const btDbvtNode* child : inNode->childs) EXPECT_TRUE(inNode->volume.Contain(child->volume));
    return CheckNode(inNode->childs[0], inNode) + CheckNode(inNode->childs[1], inNode);
}

} // namespace

// Leaves moved in place, few (placed one by one) or many (the tree built again): afterwards the
// tree is whole and a box query finds exactly the leaves whose bounds meet it.
TEST(StillTreeTest, MovedLeavesAreFoundWhereTheyNowAreHoweverManyMoved) {
    for (const int moved : {1, 3, 40, 199, 200}) {
        SCOPED_TRACE(moved);
        std::mt19937 random(static_cast<unsigned>(moved));
        std::uniform_real_distribution<float> coordinate(-40.0f, 40.0f);
        const auto somewhere = [&] { return btVector3(coordinate(random), coordinate(random), coordinate(random)); };
        btDbvt tree;
        std::vector<btDbvtNode*> leaves;
        for (int i = 0; i < 200; ++i) leaves.push_back(tree.insert(BoxAt(somewhere(), 1.5f), nullptr));
        StillTree still;
        still.Reserve(256);
        for (int i = 0; i < moved; ++i) {
            btDbvtNode* leaf = leaves[static_cast<size_t>(i * 7 % 200)];
            leaf->volume = BoxAt(somewhere() + btVector3(100, 0, 0), 1.5f); // out of the old bounds
            still.Moved(*leaf);
        }
        if (moved > 1) still.Moved(*leaves[0]); // listed twice

        still.Settle(tree);
        EXPECT_FALSE(still.HasMoved());
        ASSERT_NE(tree.m_root, nullptr);
        EXPECT_EQ(CheckNode(tree.m_root, nullptr), 200);
        EXPECT_EQ(tree.m_leaves, 200);
        for (int query = 0; query < 50; ++query) {
            const btDbvtVolume box = BoxAt(somewhere() + btVector3(query % 2 == 0 ? 100.0f : 0.0f, 0, 0), 12.0f);
            Collect collect;
            tree.collideTV(tree.m_root, box, collect);
            std::set<const btDbvtNode*> expected;
            for (const btDbvtNode* leaf : leaves)
                if (Intersect(leaf->volume, box)) expected.insert(leaf);
            EXPECT_EQ(collect.found, expected);
        }
        // Bullet's own changes still work on the rebuilt tree.
        tree.remove(leaves[5]);
        btDbvtVolume high = BoxAt(btVector3(0, 90, 0), 1.0f);
        tree.update(leaves[6], high);
        tree.optimizeIncremental(8);
        EXPECT_EQ(CheckNode(tree.m_root, nullptr), 199);
    }
}

TEST(StillTreeTest, ASingleLeafTreeStaysWhole) {
    btDbvt tree;
    btDbvtNode* leaf = tree.insert(BoxAt(btVector3(0, 0, 0), 1.0f), nullptr);
    StillTree still;
    leaf->volume = BoxAt(btVector3(5, 5, 5), 1.0f);
    still.Moved(*leaf);
    still.Settle(tree);
    EXPECT_EQ(tree.m_root, leaf);
    EXPECT_EQ(leaf->parent, nullptr);
}
