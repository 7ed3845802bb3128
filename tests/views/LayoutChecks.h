// Box checks the screen layout suites share: inside the window, overlapping, found by name.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiFrame.h"
#include "platform/ui/UiRect.h"

namespace kxtest {

// A window shape in pixels.
struct Shape {
    const char* name;
    int width, height;
};
inline void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

// Every portrait shape from 9:16 to 9:21, at phone sizes and at the default and smallest windows.
inline const Shape kPortraitShapes[] = {
    {"Default9x16", 540, 960}, {"Phone9x16", 1080, 1920}, {"Phone9x18", 1080, 2160}, {"Phone9x19_5", 1080, 2340},
    {"Phone9x20", 1080, 2400}, {"Phone9x21", 1080, 2520}, {"Small9x21", 360, 840}};

// The rect of the first object named `name` at or below `object`, or nullptr.
inline platform::UiRect* FindRect(platform::GameObject& object, const std::string& name) {
    if (object.Name() == name) return object.GetComponent<platform::UiRect>();
    for (platform::Transform* child : object.transform().Children())
        if (platform::UiRect* found = FindRect(child->Owner(), name)) return found;
    return nullptr;
}

// The rect on a component's own object.
inline platform::UiRect* RectOf(const platform::Component& c) { return c.Owner().GetComponent<platform::UiRect>(); }

// True when `inner` lies within `outer` (a hundredth of a pixel of rounding allowed).
inline bool Inside(const platform::UiBox& inner, const platform::UiBox& outer) {
    constexpr float kSlack = 0.01f;
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

// True when the two boxes share more than an edge.
inline bool Overlap(const platform::UiBox& a, const platform::UiBox& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Named boxes of one screen, in window pixels.
using NamedBoxes = std::vector<std::pair<std::string, platform::UiBox>>;

// Each box lies inside the window and overlaps none of the others.
inline void ExpectInsideAndApart(const NamedBoxes& blocks, const platform::UiBox& window) {
    for (size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_TRUE(Inside(blocks[i].second, window)) << blocks[i].first << " is cut off";
        for (size_t j = i + 1; j < blocks.size(); ++j)
            EXPECT_FALSE(Overlap(blocks[i].second, blocks[j].second))
                << blocks[i].first << " overlaps " << blocks[j].first;
    }
}

}  // namespace kxtest
