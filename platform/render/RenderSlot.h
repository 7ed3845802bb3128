// A component's position in one of the render world's lists; a copy (a clone) starts unlisted.
#pragma once

#include <cstddef>

namespace platform {

// Index into a render world list, so leaving it is O(1). Copies are never listed.
struct RenderSlot {
    static constexpr size_t kNone = static_cast<size_t>(-1);
    size_t index = kNone;

    RenderSlot() = default;
    RenderSlot(const RenderSlot&) {}
    RenderSlot& operator=(const RenderSlot&) { return *this; }
};

}  // namespace platform
