// Bullet frees and re-grows its scratch arrays, contact manifolds and tree nodes every step; recycling
// the blocks by size class keeps that off the heap once the largest level so far has been played.
#include "platform/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

// Powers of two from 32 bytes to 4 MiB (a world's contact pools take 3.6 MB at once); bigger blocks go
// straight to the heap.
constexpr size_t kSmallest = 32;
constexpr size_t kClasses = 18;
// Room for the class in front of each block; 16 keeps malloc's alignment for what follows.
constexpr size_t kHeader = 16;

struct Recycler {
    std::mutex lock;
    std::array<void*, kClasses> free{};  // each freed block holds the next one in its first bytes
    size_t heapBlocks = 0;
};

Recycler& Blocks() {
    // Never destroyed: Bullet objects torn down at exit still give their blocks back here.
    static auto* recycler = new Recycler();
    return *recycler;
}

size_t ClassOf(size_t bytes) {
    size_t cls = 0;
    while (cls < kClasses && (kSmallest << cls) < bytes) ++cls;
    return cls;
}

void* Allocate(size_t size) {
    const size_t cls = ClassOf(size + kHeader);
    Recycler& r = Blocks();
    void* block = nullptr;
    {
        std::lock_guard<std::mutex> guard(r.lock);
        if (cls < kClasses && r.free[cls]) {
            block = r.free[cls];
            std::memcpy(&r.free[cls], block, sizeof(void*));
        } else {
            ++r.heapBlocks;
        }
    }
    if (!block) block = std::malloc(cls < kClasses ? kSmallest << cls : size + kHeader);
    if (!block) return nullptr;
    std::memcpy(block, &cls, sizeof cls);
    return static_cast<char*>(block) + kHeader;
}

void Free(void* p) {
    if (!p) return;
    void* block = static_cast<char*>(p) - kHeader;
    size_t cls = 0;
    std::memcpy(&cls, block, sizeof cls);
    Recycler& r = Blocks();
    std::lock_guard<std::mutex> guard(r.lock);
    if (cls >= kClasses) {
        std::free(block);
        return;
    }
    std::memcpy(block, &r.free[cls], sizeof(void*));
    r.free[cls] = block;
}

}  // namespace

void UseRecycledBulletMemory() {
    static std::once_flag once;
    std::call_once(once, [] { btAlignedAllocSetCustom(Allocate, Free); });
}

size_t BulletHeapBlocks() {
    Recycler& r = Blocks();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.heapBlocks;
}

}  // namespace platform
