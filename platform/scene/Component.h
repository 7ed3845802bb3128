// Base of every behaviour attached to a scene object, with the lifecycle the engine drives.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace platform {

class GameObject;
class Transform;
class Engine;
class Routine;
struct RoutineTask;

// A behaviour on a scene object. The engine calls the On… hooks in the frame order of the contract.
class Component {
public:
    Component() = default;
    // Copies the authored state only; a copy is not attached to anything yet.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // The object this component is attached to.
    GameObject& Owner() const { return *owner_; }
    // Shortcut to the owner's transform.
    Transform& transform() const;
    // The component's own switch (objects have theirs too).
    bool Enabled() const { return enabled_; }
    // Switches the component; enabled/disabled hooks follow when the object is active.
    void SetEnabled(bool enabled);
    // True when enabled and the object is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    // True once destroyed (the handle reads as none).
    bool IsDestroyed() const { return destroyed_; }
    // Generation-checked id of this component.
    HandleId Id() const { return id_; }

    // Starts a timed routine owned by this component; runs it at once up to its first wait.
    // Does nothing (and returns a stale handle) when this component is inactive or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    // Stops one routine of this component.
    void StopRoutine(RoutineHandle handle);
    // Stops every routine of this component.
    void StopAllRoutines();
    // Number of routines currently owned.
    int RoutineCount() const;
    // Calls fn after `seconds` of game time (next frame when ≤ 0); ends only when this component does.
    void Invoke(std::function<void()> fn, float seconds);
    // Cancels every pending delayed call.
    void CancelInvoke();
    // Number of pending delayed calls.
    int PendingInvokeCount() const;

    // Lifecycle hooks.
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnStarted() {}
    virtual void OnUpdate() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    // The app went to the background (true) or came back (false).
    virtual void OnAppPause(bool /*paused*/) {}
    // The app is about to quit.
    virtual void OnAppQuit() {}

    // A fresh copy of this component's authored state (made by Behaviour<T>).
    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    // Whether the per-frame hook is overridden (made by Behaviour<T>).
    virtual bool WantsUpdate() const = 0;

private:
    friend class Engine;
    friend class GameObject;
    friend struct RoutineTask;
    friend class RoutineScheduler;

    GameObject* owner_ = nullptr;
    HandleId id_{};
    uint64_t creationOrder_ = 0;
    bool enabled_ = true;
    bool created_ = false;      // OnCreated ran
    bool liveEnabled_ = false;  // last enabled hook was OnEnabled (not yet OnDisabled)
    bool started_ = false;      // OnStarted ran
    bool destroyed_ = false;
    bool inUpdateList_ = false;
    bool pendingStart_ = false;
    RoutineTask* firstTask_ = nullptr;  // intrusive list of owned routines
    int taskCount_ = 0;
    int invokeCount_ = 0;
};

inline HandleId ComponentHandleId(const Component* c) { return c->Id(); }

// CRTP helper that gives a component its clone and per-frame opt-in.
template <class T, class Base = Component>
class Behaviour : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
    bool WantsUpdate() const override { return !std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>; }
};

}  // namespace platform
