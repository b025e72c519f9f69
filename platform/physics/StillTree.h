#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace lj {

// Places the leaves of Bullet's tree of still shapes (the broadphase's fixed set) in batches.
//
// A level build shows a few hundred ledges, crates and coins from the pool at new places. Moving
// their leaves one at a time is a removal and an insertion each, every step up the tree a cache
// miss; that was the largest share of a build. Instead a moved leaf gets its new bounds in place
// and is listed here, and Settle() places every listed leaf before the tree is next used: one by
// one when there are few, otherwise by building the whole tree again from its leaves (ordered
// along a space-filling curve, halved at the median), reusing its own inner nodes.
//
// Until Settle(), the tree still finds every leaf that was not listed (each inner volume still
// holds all of those), but may miss the listed ones. Nothing is allocated once the buffers have
// grown to the tree's size.
class StillTree {
public:
    void Reserve(size_t inLeaves);

    // inLeaf, a leaf of the tree, has new bounds in inLeaf->volume.
    void Moved(btDbvtNode& inLeaf) { m_moved.push_back(&inLeaf); }
    bool HasMoved() const { return !m_moved.empty(); }

    // Places every moved leaf of ioTree. Leaves must not leave the tree between Moved and this.
    void Settle(btDbvt& ioTree);

private:
    void Rebuild(btDbvt& ioTree);
    btDbvtNode* Build(size_t inBegin, size_t inEnd);

    std::vector<btDbvtNode*> m_moved;
    std::vector<btDbvtNode*> m_inner;
    std::vector<btDbvtNode*> m_stack;
    std::vector<std::pair<uint32_t, btDbvtNode*>> m_leaves; // curve key, leaf
};

} // namespace lj
