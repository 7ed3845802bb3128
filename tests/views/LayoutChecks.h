// Finding a screen's elements by name and comparing their window rectangles, for the layout suites.
#pragma once

#include <ostream>
#include <string>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiFrame.h"
#include "platform/ui/UiRect.h"

namespace kxtest {

// A window shape a layout suite runs on.
struct Shape {
    const char* name;
    int width, height;
};

inline void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

// The rect of the first active object named `name` at or below `object`, or nullptr.
inline platform::UiRect* FindRect(platform::GameObject& object, const std::string& name) {
    if (object.Name() == name && object.ActiveInHierarchy()) return object.GetComponent<platform::UiRect>();
    for (platform::Transform* child : object.transform().Children())
        if (platform::UiRect* found = FindRect(child->Owner(), name)) return found;
    return nullptr;
}

// The rect on a component's object.
inline platform::UiRect* RectOf(const platform::Component& c) { return c.Owner().GetComponent<platform::UiRect>(); }

// `inner` lies within `outer` (a hundredth of a pixel of slack).
inline bool Inside(const platform::UiBox& inner, const platform::UiBox& outer) {
    constexpr float kSlack = 0.01f;
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

// The two boxes share area (touching edges do not count).
inline bool Overlap(const platform::UiBox& a, const platform::UiBox& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace kxtest
