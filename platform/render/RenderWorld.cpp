// Render lists: joining, leaving, and handing each frame to the backend.
#include "platform/render/RenderWorld.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"

namespace platform {

namespace {
// Keeps one list per kind of drawable component and passes each frame to the installed backend.
// Renderers, sprites and particle effects go through Join and Leave, which rely on an index stored
// in the item itself so that removal needs no search; cameras are searched for and kept sorted
// instead. The lists hold raw pointers and own nothing, so an item has to leave before it is
// freed.
template <class T>
void Join(std::vector<T*>& list, T* item, RenderSlot& slot) {
    if (slot.index != RenderSlot::kNone) return;
    slot.index = list.size();
    list.push_back(item);
}

// Swap-remove; the moved item learns its new index through `slotOf`.
template <class T, class SlotOf>
void Leave(std::vector<T*>& list, T* item, RenderSlot& slot, SlotOf slotOf) {
    const size_t i = slot.index;
    // An unlisted slot holds kNone, the largest size_t, and so fails the range test. The pointer
    // comparison also rejects an index that now belongs to another item.
    if (i >= list.size() || list[i] != item) return;
    list[i] = list.back();
    // With A, B, C listed and A leaving, C moves to index 0 and its slot becomes 0. If the leaving
    // item is itself the last, this writes its own slot, so the reset to kNone has to come
    // afterwards.
    slotOf(list[i]).index = i;
    list.pop_back();
    slot.index = RenderSlot::kNone;
}
}  // namespace

RenderWorld::RenderWorld(Engine& engine) : engine_(engine), backend_(std::make_unique<NullRenderBackend>()) {
    meshRenderers_.reserve(1024);
    spriteRenderers_.reserve(256);
    particleEffects_.reserve(64);
}

RenderWorld::~RenderWorld() = default;

RenderWorld& RenderWorld::Get() { return Engine::Current().GetSubsystem<RenderWorld>(); }

RenderWorld* RenderWorld::Find() {
    return Engine::HasCurrent() ? Engine::Current().FindSubsystem<RenderWorld>() : nullptr;
}

void RenderWorld::Add(MeshRenderer* r) { Join(meshRenderers_, r, r->slot_); }
void RenderWorld::Remove(MeshRenderer* r) {
    Leave(meshRenderers_, r, r->slot_, [](MeshRenderer* m) -> RenderSlot& { return m->slot_; });
}
void RenderWorld::Add(SpriteRenderer* r) { Join(spriteRenderers_, r, r->slot_); }
void RenderWorld::Remove(SpriteRenderer* r) {
    Leave(spriteRenderers_, r, r->slot_, [](SpriteRenderer* s) -> RenderSlot& { return s->slot_; });
}
void RenderWorld::Add(ParticleEffect* e) { Join(particleEffects_, e, e->slot_); }
void RenderWorld::Remove(ParticleEffect* e) {
    Leave(particleEffects_, e, e->slot_, [](ParticleEffect* p) -> RenderSlot& { return p->slot_; });
}

void RenderWorld::Add(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) != cameras_.end()) return;
    // Inserts before the first camera with a higher number, so an older camera switched back on
    // returns to its place: 3 goes between 1 and 5.
    auto at = std::upper_bound(cameras_.begin(), cameras_.end(), c, [](const Camera* a, const Camera* b) {
        return a->creationNumber_ < b->creationNumber_;
    });
    cameras_.insert(at, c);
}

void RenderWorld::Remove(Camera* c) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), c), cameras_.end());
}

void RenderWorld::SetBackend(std::unique_ptr<IRenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
    looksSkipped_ = backend_->SkipsLooks();
}

void RenderWorld::OnRender() {
    ++framesRendered_;
    backend_->RenderFrame(engine_, *this);
}

void RenderWorld::OnPresent() { backend_->Present(); }

}  // namespace platform
