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
// an instance going away clears Instance only if it is Instance. `Provides` are interfaces the
// class implements for folders below it: the instance is registered under each of them too.
template <class T, class... Provides>
class SceneSingleton {
public:
    // The registered instance of the current engine, or nullptr.
    static T* Instance() { return CurrentInstance<T>(); }

protected:
    // Call from OnCreated.
    static void RegisterInstance(T* self) {
        Engine& engine = self->Owner().GetEngine();
        T* old = engine.Instances().template Get<T>();
        if (old && old != self) engine.Destroy(&old->Owner());
        engine.Instances().Set(self);
        (engine.Instances().template Set<Provides>(self), ...);
    }
    // Call from OnDestroyed.
    static void UnregisterInstance(T* self) {
        InstanceRegistry& instances = self->Owner().GetEngine().Instances();
        instances.ClearIf(self);
        (instances.template ClearIf<Provides>(self), ...);
    }
};

// App singleton: the first instance wins and survives scene changes; a later one destroys its own
// object. `Provides` as for SceneSingleton.
template <class T, class... Provides>
class AppSingleton {
public:
    // The winning instance of the current engine, or nullptr.
    static T* Instance() { return CurrentInstance<T>(); }

protected:
    // Call from OnCreated; false when this instance lost and its object is already destroyed.
    static bool ClaimInstance(T* self) {
        Engine& engine = self->Owner().GetEngine();
        T* winner = engine.Instances().template Get<T>();
        if (winner && winner != self) {
            engine.Destroy(&self->Owner());
            return false;
        }
        engine.Instances().Set(self);
        (engine.Instances().template Set<Provides>(self), ...);
        engine.MarkSurvivor(&self->Owner());
        return true;
    }
    // Call from OnDestroyed.
    static void ReleaseInstance(T* self) {
        InstanceRegistry& instances = self->Owner().GetEngine().Instances();
        if (instances.template Get<T>() != self) return;
        instances.Set<T>(nullptr);
        (instances.template ClearIf<Provides>(self), ...);
    }
};

}  // namespace platform
