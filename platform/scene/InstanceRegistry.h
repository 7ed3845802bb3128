// The engine's table of instances by type: singletons, the interfaces they provide, and app-lived values.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/Handle.h"

namespace platform {

class Component;

// One per engine, so state that lasts a scene or the app lives with the engine that runs it and
// never in a process-wide static. Component entries are generation-checked handles: a destroyed
// instance reads as none. Lookups are an index into a vector (no hashing), so per-frame use is cheap.
class InstanceRegistry {
public:
    // The component registered under T, or nullptr (none registered, or destroyed since).
    template <class T>
    T* Get() const {
        const uint32_t slot = SlotOf<T>();
        if (slot >= ids_.size()) return nullptr;
        return static_cast<T*>(static_cast<Component*>(HandleTable::Resolve(ids_[slot])));
    }
    // Registers `instance` under T (nullptr clears the entry).
    template <class T>
    void Set(const T* instance) {
        const uint32_t slot = SlotOf<T>();
        if (slot >= ids_.size()) ids_.resize(slot + 1);
        ids_[slot] = instance ? ComponentHandleId(instance) : HandleId{};
    }
    // Clears the entry of T only while it names `instance` (or nothing live).
    template <class T>
    void ClearIf(const T* instance) {
        T* current = Get<T>();
        if (!current || current == instance) Set<T>(nullptr);
    }

    // The engine's own value of type T, default-made on first use and kept until the engine goes.
    template <class T>
    T& Value() {
        const uint32_t slot = SlotOf<T>();
        if (slot >= values_.size()) values_.resize(slot + 1);
        std::shared_ptr<void>& v = values_[slot];
        if (!v) v = std::make_shared<T>();
        return *static_cast<T*>(v.get());
    }

private:
    static uint32_t NextSlot();
    // A dense number per type, shared by every engine (the numbering is type data, not state).
    template <class T>
    static uint32_t SlotOf() {
        static const uint32_t slot = NextSlot();
        return slot;
    }

    std::vector<HandleId> ids_;
    std::vector<std::shared_ptr<void>> values_;
};

}  // namespace platform
