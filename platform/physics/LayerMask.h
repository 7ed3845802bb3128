// Physics layers 0..31 and the bit mask that picks which of them a query sees.
#pragma once

#include <cstdint>

namespace platform {

// Number of physics layers; a collider's layer is a number in [0, kLayerCount).
inline constexpr int kLayerCount = 32;

// A set of physics layers, one bit per layer (bit n = layer n). A default mask selects nothing, so an
// authored mask left unset finds no colliders rather than all of them.
struct LayerMask {
    uint32_t bits = 0u;

    constexpr LayerMask() = default;
    // A mask from raw bits (implicit, so scene content can write `1u << 8`).
    constexpr LayerMask(uint32_t b) : bits(b) {}  // NOLINT: implicit by design

    // Every layer.
    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    // No layer.
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    // Just `layer`; an out-of-range layer gives an empty mask.
    static constexpr LayerMask Of(int layer) {
        return LayerMask(layer >= 0 && layer < kLayerCount ? (1u << layer) : 0u);
    }
    // True when `layer` is in the set (out-of-range layers never are).
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && ((bits >> layer) & 1u) != 0;
    }
    // The union of two sets.
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(bits | o.bits); }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace platform
