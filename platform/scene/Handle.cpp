// Slot table behind generation-checked references.
#include "platform/scene/Handle.h"

#include "platform/scene/CloneContext.h"
#include "platform/scene/GameObject.h"

namespace platform {

// Hands out slots of one process-wide table, so an id resolves only while the occupant it was
// issued for is registered. Allocate takes the most recently freed slot before growing the table,
// and Release bumps the generation, which makes old ids fail the comparison. Copy-constructing a
// reference also reports the new copy to the active clone, if there is one.
std::vector<HandleTable::Slot>& HandleTable::Slots() {
    static std::vector<Slot> slots(1);  // slot 0 stays empty so a default id is never live
    return slots;
}

std::vector<uint32_t>& HandleTable::FreeList() {
    static std::vector<uint32_t> free;
    return free;
}

HandleId HandleTable::Allocate(void* occupant) {
    auto& slots = Slots();
    auto& free = FreeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].occupant = occupant;
    return {index, slots[index].generation};
}

void HandleTable::Release(HandleId id) {
    auto& slots = Slots();
    if (id.index == 0 || id.index >= slots.size() || slots[id.index].generation != id.generation) return;
    Slot& s = slots[id.index];
    s.occupant = nullptr;
    // Wraparound skips 0, so the generation of a default id matches no slot.
    if (++s.generation == 0) s.generation = 1;
    FreeList().push_back(id.index);
}

RefBase::RefBase(const RefBase& other) : id_(other.id_) {
    if (CloneContext* ctx = CloneContext::Active()) ctx->Track(this);
}

ObjectRef::ObjectRef(const GameObject* object) : RefBase(object ? object->Id() : HandleId{}) {}

}  // namespace platform
