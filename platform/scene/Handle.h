// Generation-checked references to scene objects and components, so a stale reference reads as none.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace platform {

class GameObject;
class Component;

// Index plus generation of one slot in the engine's handle table.
struct HandleId {
    uint32_t index = 0;       // 0 is never a live slot
    uint32_t generation = 0;  // bumped when the slot's occupant is destroyed

    bool operator==(const HandleId&) const = default;
};

// Process-wide slot table; a slot's generation changes only when its occupant is destroyed.
class HandleTable {
public:
    // Registers an occupant and returns its id.
    static HandleId Allocate(void* occupant);
    // Invalidates every id of the slot and frees it for reuse.
    static void Release(HandleId id);
    // The occupant, or nullptr when the id is stale or empty.
    static void* Resolve(HandleId id) {
        auto& slots = Slots();
        if (id.index == 0 || id.index >= slots.size()) return nullptr;
        const Slot& s = slots[id.index];
        return s.generation == id.generation ? s.occupant : nullptr;
    }

private:
    struct Slot {
        void* occupant = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots();
    static std::vector<uint32_t>& FreeList();
};

class CloneContext;

// Copying a reference while a clone is in progress registers it for remapping into the copy.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(HandleId id) : id_(id) {}
    RefBase(const RefBase& other);
    RefBase& operator=(const RefBase& other) = default;

    // The raw id (for comparisons and remapping).
    HandleId Id() const { return id_; }
    // True while the referenced occupant lives.
    bool IsValid() const { return HandleTable::Resolve(id_) != nullptr; }
    explicit operator bool() const { return IsValid(); }
    // Forgets the reference.
    void Reset() { id_ = {}; }

protected:
    friend class CloneContext;
    HandleId id_{};
};

// Reference to a scene object.
class ObjectRef : public RefBase {
public:
    ObjectRef() = default;
    ObjectRef(const GameObject* object);  // NOLINT: implicit by design, like a pointer
    // The object, or nullptr when destroyed.
    GameObject* Get() const { return static_cast<GameObject*>(HandleTable::Resolve(id_)); }
    GameObject* operator->() const { return Get(); }
    GameObject& operator*() const { return *Get(); }
    bool operator==(const ObjectRef& o) const { return id_ == o.id_; }
    bool operator==(const GameObject* o) const { return Get() == o; }
};

HandleId ComponentHandleId(const Component* c);

// Reference to a component of type T (or a type derived from it).
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(const T* component)  // NOLINT: implicit by design, like a pointer
        : RefBase(component ? ComponentHandleId(component) : HandleId{}) {}
    template <class U>
    Ref(const Ref<U>& other) : RefBase(other) {
        static_assert(std::is_base_of_v<T, U>, "Ref<T> from Ref<U> needs U derived from T");
    }
    // The component, or nullptr when destroyed.
    T* Get() const { return static_cast<T*>(static_cast<Component*>(HandleTable::Resolve(id_))); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(const T* o) const { return Get() == o; }
};

}  // namespace platform
