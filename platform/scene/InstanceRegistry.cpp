// Dense slot numbers for the registry's types.
#include "platform/scene/InstanceRegistry.h"

#include <atomic>

namespace platform {

uint32_t InstanceRegistry::NextSlot() {
    static std::atomic<uint32_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace platform
