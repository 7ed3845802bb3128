// A collider's physics layer: a plain number that also counts how often any layer was set.
#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

// Reads and writes as an int. Layers are set while content is built and almost never in play, so the
// physics world files colliders by layer and files them again only after some layer was set.
class ColliderLayer {
public:
    ColliderLayer(int layer = 0) : value_(layer) {}  // NOLINT: implicit, so `collider.layer = 3` reads as before
    ColliderLayer(const ColliderLayer& other) : value_(other.value_) {}
    // Sets the layer and counts the write.
    ColliderLayer& operator=(int layer) {
        value_ = layer;
        writes_.fetch_add(1, std::memory_order_relaxed);
        return *this;
    }
    ColliderLayer& operator=(const ColliderLayer& other) { return *this = other.value_; }
    // The layer number.
    operator int() const { return value_; }  // NOLINT: implicit by design
    // Layer writes so far in this process, on any collider.
    static uint64_t Writes() { return writes_.load(std::memory_order_relaxed); }

private:
    int value_;
    static inline std::atomic<uint64_t> writes_{0};
};

}  // namespace platform
