// Keeps one of Bullet's dynamic AABB trees from degenerating into a chain.
#pragma once

#include <cstddef>
#include <vector>

// Bullet's tree and node types, kept opaque here (only DbvtBalancer.cpp includes Bullet).
struct btDbvt;
struct btDbvtNode;

namespace platform {

// Boxes inserted one after another along a line turn Bullet's tree into a chain (queries ~40x slower
// at 10,000 boxes). A cheap walk spots that shape; the chain's subtree is then rebuilt by median splits.
class DbvtBalancer {
public:
    // Rebuilds the degenerate part of the tree, if any; O(log n) when there is none.
    void Keep(btDbvt& tree);
    // Room for trees of up to `leaves` leaves, so a rebuild in play allocates nothing.
    void Expect(std::size_t leaves);

private:
    btDbvtNode* DegenerateSubtree(btDbvt& tree, int& depthOfTop);
    void Rebuild(btDbvt& tree, btDbvtNode* top, int depthOfTop);
    void Collect(btDbvtNode* top);
    btDbvtNode* Build(btDbvtNode** leaves, std::size_t count, std::size_t& next);

    std::vector<btDbvtNode*> leaves_;
    std::vector<btDbvtNode*> nodes_;
    std::vector<btDbvtNode*> path_;
};

}  // namespace platform
