// Scene objects: construction, activation and component attachment.
#include "platform/scene/GameObject.h"

#include "platform/scene/Engine.h"

namespace platform {

// Combines an object's own active flag with its parent's state and tells the engine when the
// result changes. SetActive stores the flag and starts RefreshActiveState, which updates the
// components first and then recurses into the children. Hooks can re-enter during both stages, so
// state is rechecked after each.
GameObject::GameObject(Engine& engine, std::string name, bool isTemplate)
    : engine_(engine), name_(std::move(name)), isTemplate_(isTemplate) {
    id_ = HandleTable::Allocate(this);
}

GameObject::~GameObject() { HandleTable::Release(id_); }

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // Owner and list entry are set before the engine is told, so hooks it runs can rely on both.
    c->owner_ = this;
    components_.push_back(std::move(component));
    engine_.OnComponentAttached(c);
}

void GameObject::SetActive(bool active) {
    if (destroyed_ || activeSelf_ == active) {
        activeSelf_ = active;
        return;
    }
    activeSelf_ = active;
    if (isTemplate_) return;
    const Transform* p = transform_.Parent();
    RefreshActiveState(p ? p->Owner().ActiveInHierarchy() : true);
}

void GameObject::RefreshActiveState(bool parentActive) {
    if (destroyed_ || isTemplate_) return;
    const bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        // Index loops: a hook may attach or destroy components and children.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->destroyed_ || !c->created_) continue;
            if (!now) engine_.Scheduler().StopAll(c);
            engine_.SetComponentLive(c, now && c->enabled_);
            // A nested change has already walked the subtree with the newer state; continuing
            // would apply a stale `now`.
            if (destroyed_ || activeInHierarchy_ != now) return;  // a hook changed us again
        }
    }
    // A child whose own flag is false stays off when its parent turns on: true && false leaves its
    // state unchanged.
    for (size_t i = 0; i < transform_.children_.size(); ++i) {
        transform_.children_[i]->owner_->RefreshActiveState(activeInHierarchy_);
        if (destroyed_) return;
    }
}

}  // namespace platform
