// The pooling rule every pool of the play scene shares: the oldest free instance wins, else a clone.
#pragma once

#include <cstdio>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

namespace Drovane::ComponentPool {

// Clones the template's object at the origin, unparented, switches it off and appends it.
template <class T>
T* CloneInto(std::vector<platform::Ref<T>>& list, const T& original) {
    platform::GameObject* clone =
        original.Owner().GetEngine().Instantiate(original.Owner(), glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!clone) return nullptr;
    clone->SetActive(false);
    // Each pooled piece runs a routine or so when it is used (a bullet's flight, an item's pull).
    original.Owner().GetEngine().Scheduler().Expect(1);
    T* item = clone->GetComponent<T>();
    list.emplace_back(item);
    return item;
}

// Clones the template until the list holds `count` instances, so play never has to: pools are filled
// at a level's build from what the level will hold.
template <class T>
void Reserve(std::vector<platform::Ref<T>>& list, const platform::Ref<T>& original, size_t count) {
    const T* source = original.Get();
    if (!source) return;
    list.reserve(count);
    while (list.size() < count)
        if (!CloneInto(list, *source)) return;
}

// As Reserve for a list of several kinds: clones the first template of `kind` until the list holds
// `count` instances of that kind.
template <class T, class Kind, class KindOf>
void ReserveOfKind(std::vector<platform::Ref<T>>& list, const std::vector<platform::Ref<T>>& templates, Kind kind,
                   KindOf kindOf, size_t count) {
    size_t have = 0;
    for (const platform::Ref<T>& ref : list)
        if (const T* item = ref.Get(); item && kindOf(*item) == kind) ++have;
    for (const platform::Ref<T>& tmpl : templates)
        if (const T* source = tmpl.Get(); source && kindOf(*source) == kind) {
            for (; have < count; ++have)
                if (!CloneInto(list, *source)) return;
            return;
        }
}

// The oldest instance whose own flag is off (a switched-off parent does not make a child free),
// else a new clone of `original`; nullptr without a template.
template <class T>
T* TakeOrClone(std::vector<platform::Ref<T>>& list, const platform::Ref<T>& original) {
    for (const platform::Ref<T>& ref : list)
        if (T* item = ref.Get())
            if (!item->Owner().ActiveSelf()) return item;
    const T* source = original.Get();
    return source ? CloneInto(list, *source) : nullptr;
}

// As TakeOrClone for a list of several kinds: the oldest free instance whose `kindOf` is `kind`,
// else a clone of the first template of that kind. A kind no template has is a fault of the scene's
// content, not of play: one stderr line "<pool>: no <what> template of type <kind>", and nullptr.
template <class T, class Kind, class KindOf>
T* TakeOrCloneOfKind(std::vector<platform::Ref<T>>& list, const std::vector<platform::Ref<T>>& templates, Kind kind,
                     KindOf kindOf, const char* pool, const char* what) {
    for (const platform::Ref<T>& ref : list)
        if (T* item = ref.Get())
            if (!item->Owner().ActiveSelf() && kindOf(*item) == kind) return item;
    for (const platform::Ref<T>& tmpl : templates)
        if (const T* source = tmpl.Get())
            if (kindOf(*source) == kind) return CloneInto(list, *source);
    std::fprintf(stderr, "%s: no %s template of type %d\n", pool, what, static_cast<int>(kind));
    return nullptr;
}

// The pooled instance (busy or free) whose own scene object is `object`, or nullptr.
template <class T>
T* FindByObject(const std::vector<platform::Ref<T>>& list, const platform::GameObject* object) {
    if (!object) return nullptr;
    for (const platform::Ref<T>& ref : list)
        if (T* item = ref.Get())
            if (&item->Owner() == object) return item;
    return nullptr;
}

}  // namespace Drovane::ComponentPool
