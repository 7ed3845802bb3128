// Bullet's heap blocks, recycled by size class so that a warm physics world never calls malloc.
#pragma once

#include <cstddef>

namespace platform {

// Routes every Bullet allocation of the process through recycled size classes (once; later calls do
// nothing). Must run before Bullet allocates anything: BulletScene calls it before it builds a world.
void UseRecycledBulletMemory();

// Blocks the recycler has taken from the heap so far (every other request reused a block given back).
size_t BulletHeapBlocks();

}  // namespace platform
