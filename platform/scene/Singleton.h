// The two singleton rules of the game, as reusable helpers for components.
#pragma once

#include "platform/scene/Engine.h"

namespace platform {

// Scene singleton: a newer instance destroys the older one's object and takes its place;
// an instance going away clears Instance only if it is Instance.
template <class T>
class SceneSingleton {
public:
    // The registered instance, or nullptr.
    static T* Instance() { return instance_.Get(); }

protected:
    // Call from OnCreated.
    static void RegisterInstance(T* self) {
        T* old = instance_.Get();
        if (old && old != self) Engine::Current().Destroy(&old->Owner());
        instance_ = Ref<T>(self);
    }
    // Call from OnDestroyed.
    static void UnregisterInstance(T* self) {
        if (instance_.Get() == self || !instance_.Get()) instance_.Reset();
    }

private:
    static inline Ref<T> instance_;
};

// App singleton: the first instance wins and survives scene changes; a later one destroys its own object.
template <class T>
class AppSingleton {
public:
    // The winning instance, or nullptr.
    static T* Instance() { return instance_.Get(); }

protected:
    // Call from OnCreated; false when this instance lost and its object is already destroyed.
    static bool ClaimInstance(T* self) {
        T* winner = instance_.Get();
        if (winner && winner != self) {
            Engine::Current().Destroy(&self->Owner());
            return false;
        }
        instance_ = Ref<T>(self);
        Engine::Current().MarkSurvivor(&self->Owner());
        return true;
    }
    // Call from OnDestroyed.
    static void ReleaseInstance(T* self) {
        if (instance_.Get() == self) instance_.Reset();
    }

private:
    static inline Ref<T> instance_;
};

}  // namespace platform
