// The two singleton rules of the game, as reusable helpers for components; the instance lives in its engine.
#pragma once

#include "platform/scene/Engine.h"

namespace platform {

// The instance registered under T in the current engine, or nullptr (also when no engine exists).
template <class T>
T* CurrentInstance() {
    return Engine::HasCurrent() ? Engine::Current().Instances().Get<T>() : nullptr;
}

// Scene singleton: a newer instance destroys the older one's object and takes its place;
// an instance going away clears Instance only if it is Instance.
template <class T>
class SceneSingleton {
public:
    // The registered instance of the current engine, or nullptr.
    static T* Instance() { return CurrentInstance<T>(); }

protected:
    // Call from OnCreated.
    static void RegisterInstance(T* self) {
        Engine& engine = self->Owner().GetEngine();
        T* old = engine.Instances().Get<T>();
        if (old && old != self) engine.Destroy(&old->Owner());
        engine.Instances().Set(self);
    }
    // Call from OnDestroyed.
    static void UnregisterInstance(T* self) { self->Owner().GetEngine().Instances().ClearIf(self); }
};

// App singleton: the first instance wins and survives scene changes; a later one destroys its own object.
template <class T>
class AppSingleton {
public:
    // The winning instance of the current engine, or nullptr.
    static T* Instance() { return CurrentInstance<T>(); }

protected:
    // Call from OnCreated; false when this instance lost and its object is already destroyed.
    static bool ClaimInstance(T* self) {
        Engine& engine = self->Owner().GetEngine();
        T* winner = engine.Instances().Get<T>();
        if (winner && winner != self) {
            engine.Destroy(&self->Owner());
            return false;
        }
        engine.Instances().Set(self);
        engine.MarkSurvivor(&self->Owner());
        return true;
    }
    // Call from OnDestroyed.
    static void ReleaseInstance(T* self) {
        InstanceRegistry& instances = self->Owner().GetEngine().Instances();
        if (instances.Get<T>() == self) instances.Set<T>(nullptr);
    }
};

}  // namespace platform
