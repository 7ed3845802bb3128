// Spots a chain in one of Bullet's AABB trees and rebuilds that part by median splits, in place.
#include "platform/physics/DbvtBalancer.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <algorithm>
#include <bit>

namespace platform {

namespace {
float Extent(const btDbvtNode* n) {
    const btVector3 l = n->volume.Lengths();
    return l.x() + l.y() + l.z();
}
}  // namespace

void DbvtBalancer::Keep(btDbvt& tree) {
    int depthOfTop = 0;
    if (btDbvtNode* top = DegenerateSubtree(tree, depthOfTop)) Rebuild(tree, top, depthOfTop);
}

// Walks the bigger child from the root: a chain left by neighbouring inserts shows up as a long walk.
// Returns the node to rebuild from (and its depth), or nullptr when the walk stays near balanced depth.
btDbvtNode* DbvtBalancer::DegenerateSubtree(btDbvt& tree, int& depthOfTop) {
    const int base = static_cast<int>(std::bit_width(static_cast<unsigned>(tree.m_leaves)));
    const size_t limit = static_cast<size_t>(base + 8);
    path_.clear();
    for (btDbvtNode* n = tree.m_root; n && n->isinternal() && path_.size() <= limit;) {
        path_.push_back(n);
        n = Extent(n->childs[0]) >= Extent(n->childs[1]) ? n->childs[0] : n->childs[1];
    }
    if (path_.size() <= limit) return nullptr;
    // Start a few levels above where a balanced tree would end: that subtree holds the chain and
    // little else, so boxes arriving one by one at the end of a line cost a small rebuild each time.
    depthOfTop = std::max(0, base - 6);
    return path_[static_cast<size_t>(depthOfTop)];
}

// Rebuilds the subtree under `top` by median splits, reusing its own nodes (leaves stay, as proxies
// point at them; the subtree's overall box is unchanged, so ancestors need no refit). When the levels
// above `top` are lopsided too (it holds far more than its share of leaves), the whole tree goes.
void DbvtBalancer::Rebuild(btDbvt& tree, btDbvtNode* top, int depthOfTop) {
    Collect(top);
    if (top != tree.m_root && (leaves_.size() << depthOfTop) > 4 * static_cast<size_t>(tree.m_leaves)) {
        top = tree.m_root;
        Collect(top);
    }
    btDbvtNode* parent = top->parent;
    const int side = parent && parent->childs[1] == top ? 1 : 0;
    size_t next = 0;
    btDbvtNode* root = Build(leaves_.data(), leaves_.size(), next);
    root->parent = parent;
    if (parent)
        parent->childs[side] = root;
    else
        tree.m_root = root;
}

void DbvtBalancer::Expect(size_t leaves) {
    // A tree of n leaves has n - 1 inner nodes; the walk's stack holds fewer than n + 1 at once.
    for (std::vector<btDbvtNode*>* v : {&leaves_, &nodes_, &path_})
        if (v->capacity() < leaves + 1) v->reserve(std::max(leaves + 1, v->capacity() * 2));
}

void DbvtBalancer::Collect(btDbvtNode* top) {
    leaves_.clear();
    nodes_.clear();
    path_.clear();
    path_.push_back(top);
    while (!path_.empty()) {
        btDbvtNode* n = path_.back();
        path_.pop_back();
        if (n->isleaf()) {
            leaves_.push_back(n);
        } else {
            nodes_.push_back(n);
            path_.push_back(n->childs[0]);
            path_.push_back(n->childs[1]);
        }
    }
}

btDbvtNode* DbvtBalancer::Build(btDbvtNode** leaves, size_t count, size_t& next) {
    if (count == 1) return leaves[0];
    btVector3 lo = leaves[0]->volume.Center(), hi = lo;
    for (size_t i = 1; i < count; ++i) {
        const btVector3 c = leaves[i]->volume.Center();
        lo.setMin(c);
        hi.setMax(c);
    }
    const int axis = (hi - lo).maxAxis();
    const size_t half = count / 2;
    std::nth_element(leaves, leaves + half, leaves + count, [axis](const btDbvtNode* a, const btDbvtNode* b) {
        return a->volume.Center()[axis] < b->volume.Center()[axis];
    });
    btDbvtNode* node = nodes_[next++];
    node->childs[0] = Build(leaves, half, next);
    node->childs[1] = Build(leaves + half, count - half, next);
    node->childs[0]->parent = node;
    node->childs[1]->parent = node;
    Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
    return node;
}

}  // namespace platform
