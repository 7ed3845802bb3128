// A named scene object: active flags, a transform, and the components attached to it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Transform.h"

namespace platform {

class Engine;

// A scene object. Built through the Engine (CreateObject, CreateTemplate, Instantiate).
class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    // The object's name.
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Generation-checked id.
    HandleId Id() const { return id_; }
    // The engine this object lives in.
    Engine& GetEngine() const { return engine_; }

    // The object's own switch.
    bool ActiveSelf() const { return activeSelf_; }
    // True when this object and all its ancestors are switched on (templates never are).
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Switches the object; children follow; hooks and routine cancellation happen at once.
    void SetActive(bool active);
    // True for template objects (kept outside the live scene).
    bool IsTemplate() const { return isTemplate_; }
    // True once destroyed.
    bool IsDestroyed() const { return destroyed_; }

    // The object's transform.
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Attaches a new component; `init` runs before its created hook (use it to set authored fields).
    template <class T, class Init>
    T* AddComponent(Init&& init) {
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        init(*raw);
        Attach(std::move(owned));
        return raw;
    }
    // Attaches a new component with default fields.
    template <class T>
    T* AddComponent() {
        return AddComponent<T>([](T&) {});
    }
    // First component of type T (or derived), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // All components of type T on this object.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // First component of type T on this object or below it (depth first); inactive ones on request.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.Children()) {
            if (child->Owner().isTemplate_ && !isTemplate_) continue;  // live queries never see templates
            if (T* t = child->Owner().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    // All components of type T on this object and below it (depth first).
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return;
        GetComponents<T>(out);
        for (Transform* child : transform_.Children()) {
            if (child->Owner().isTemplate_ && !isTemplate_) continue;  // live queries never see templates
            child->Owner().GetComponentsInChildren<T>(out, includeInactive);
        }
    }
    // First component of type T on this object or an ancestor.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->Parent())
            if (T* c = t->Owner().GetComponent<T>()) return c;
        return nullptr;
    }
    // Every component, in attach order.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    GameObject(Engine& engine, std::string name, bool isTemplate);
    void Attach(std::unique_ptr<Component> component);
    void RefreshActiveState(bool parentActive);

    Engine& engine_;
    std::string name_;
    HandleId id_{};
    Transform transform_{this};
    std::vector<std::unique_ptr<Component>> components_;
    uint64_t creationOrder_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool destroyed_ = false;
    bool survivesSceneChange_ = false;
};

}  // namespace platform
