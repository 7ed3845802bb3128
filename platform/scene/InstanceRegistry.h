// The engine's table of instances by type: singletons, the links from interfaces to them, and app-lived values.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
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

    // Answers Interface with whatever instance is registered under Impl (a class deriving from it),
    // now and later: the link names the class, not one instance of it.
    // Interfaces are abstract components, so the entry's component is cast to the interface directly.
    template <class Interface, class Impl>
    void Link() {
        static_assert(std::is_base_of_v<Component, Interface>, "an interface is an abstract component");
        static_assert(std::is_base_of_v<Interface, Impl>, "the implementer derives from the interface");
        const uint32_t slot = SlotOf<Interface>();
        if (slot >= links_.size()) links_.resize(slot + 1, 0);
        links_[slot] = SlotOf<Impl>() + 1;
    }
    // The instance that answers Interface through its link, or nullptr (no link, or none registered).
    template <class Interface>
    Interface* Find() const {
        const uint32_t slot = SlotOf<Interface>();
        if (slot >= links_.size() || links_[slot] == 0) return nullptr;
        const uint32_t impl = links_[slot] - 1;
        if (impl >= ids_.size()) return nullptr;
        return static_cast<Interface*>(static_cast<Component*>(HandleTable::Resolve(ids_[impl])));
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
    std::vector<uint32_t> links_;  // per interface: the implementer's slot + 1, 0 when unlinked
    std::vector<std::shared_ptr<void>> values_;
};

}  // namespace platform
