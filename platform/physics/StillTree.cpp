/*
 * Puts moved leaves back in order in a Bullet bounding volume tree, either singly or by rebuilding
 * the whole tree. A rebuild gathers leaves and inner nodes, sorts the leaves by a key made from
 * their centres, then halves that list recursively into a balanced tree. The member vectors are
 * scratch space kept between calls for their capacity.
 */
#include "StillTree.h"

#include <algorithm>
#include <cassert>

namespace lj {

namespace {

// Below this share of the tree, moving the leaves one by one is cheaper than a new tree.
constexpr size_t kRebuildShare = 8; // one leaf in eight

// Ten bits of each coordinate interleaved, x lowest: nearby centres get nearby keys.
uint32_t SpreadBits(uint32_t inV) {
    inV &= 0x3ffu;
    inV = (inV | (inV << 16)) & 0x030000ffu;
    inV = (inV | (inV << 8)) & 0x0300f00fu;
    inV = (inV | (inV << 4)) & 0x030c30c3u;
    // Each bit now has two empty ones above it: 3 (binary 11) becomes 9 (binary 1001), leaving
    // room for the other two axes.
    inV = (inV | (inV << 2)) & 0x09249249u;
    return inV;
}

uint32_t Quantise(btScalar inV, btScalar inLow, btScalar inScale) {
    const btScalar q = (inV - inLow) * inScale;
    return q <= 0 ? 0u : q >= 1023 ? 1023u : static_cast<uint32_t>(q);
}

} // namespace

void StillTree::Reserve(size_t inLeaves) {
    m_moved.reserve(inLeaves);
    m_inner.reserve(inLeaves);
    m_stack.reserve(inLeaves);
    m_leaves.reserve(inLeaves);
}

void StillTree::Settle(btDbvt& ioTree) {
    if (m_moved.empty()) return;
    // With 100 leaves, 12 moved (96) are updated singly and 13 (104) cause a rebuild.
    if (m_moved.size() * kRebuildShare >= static_cast<size_t>(ioTree.m_leaves)) {
        Rebuild(ioTree);
    } else {
        // Each leaf taken out and put back by its new bounds; a leaf listed twice is placed twice.
        for (btDbvtNode* leaf : m_moved) ioTree.update(leaf, leaf->volume);
    }
    m_moved.clear();
}

void StillTree::Rebuild(btDbvt& ioTree) {
    m_inner.clear();
    m_leaves.clear();
    m_stack.clear();
    if (ioTree.m_root == nullptr) return;
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 high = -low;
    m_stack.push_back(ioTree.m_root);
    while (!m_stack.empty()) {
        btDbvtNode* node = m_stack.back();
        m_stack.pop_back();
        if (node->isinternal()) {
            m_inner.push_back(node);
            m_stack.push_back(node->childs[0]);
            m_stack.push_back(node->childs[1]);
            continue;
        }
        const btVector3 centre = node->volume.Center();
        low.setMin(centre);
        high.setMax(centre);
        m_leaves.emplace_back(0u, node);
    }
    // A binary tree has one inner node fewer than leaves, which is exactly how many Build takes
    // back out.
    assert(m_inner.size() + 1 == m_leaves.size());
    const btVector3 span = high - low;
    // One scale for all axes keeps proportions; the floor avoids dividing by zero when all centres
    // coincide.
    const btScalar largest = std::max({span.x(), span.y(), span.z(), btScalar(1e-6)});
    const btScalar scale = btScalar(1023) / largest;
    for (auto& [key, leaf] : m_leaves) {
        const btVector3 centre = leaf->volume.Center();
        key = SpreadBits(Quantise(centre.x(), low.x(), scale)) | SpreadBits(Quantise(centre.y(), low.y(), scale)) << 1 |
              SpreadBits(Quantise(centre.z(), low.z(), scale)) << 2;
    }
    std::sort(m_leaves.begin(), m_leaves.end(), [](const auto& inA, const auto& inB) { return inA.first < inB.first; });
    btDbvtNode* root = Build(0, m_leaves.size());
    // The new root may be a reused node that still points at its old parent.
    root->parent = nullptr;
    ioTree.m_root = root;
}

btDbvtNode* StillTree::Build(size_t inBegin, size_t inEnd) {
    // The range is never empty: halving two or more leaves gives each side at least one.
    if (inEnd - inBegin == 1) return m_leaves[inBegin].second;
    const size_t middle = inBegin + (inEnd - inBegin) / 2;
    btDbvtNode* node = m_inner.back();
    m_inner.pop_back();
    btDbvtNode* first = Build(inBegin, middle);
    btDbvtNode* second = Build(middle, inEnd);
    node->childs[0] = first;
    node->childs[1] = second;
    first->parent = node;
    second->parent = node;
    // Both children are finished by now, so bounds are correct from the leaves upwards.
    Merge(first->volume, second->volume, node->volume);
    return node;
}

} // namespace lj
