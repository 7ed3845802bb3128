// The 2D boxes and coordinate frames that UI layout is computed in.
#pragma once

#include <glm/glm.hpp>

namespace platform {

// An axis-aligned 2D box.
struct UiBox {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return 0.5f * (min + max); }
    // Inside or on the edge; an empty (zero-area) box holds nothing.
    bool Contains(const glm::vec2& p) const {
        return max.x > min.x && max.y > min.y && p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

// A UI element's local space: canvas = origin + scale · local, and its rectangle in local units.
struct UiFrame {
    glm::vec2 origin{0.0f};
    glm::vec2 scale{1.0f};
    glm::vec2 rectMin{0.0f};
    glm::vec2 rectMax{0.0f};

    // The rectangle in canvas units (corners sorted, so negative scales mirror correctly).
    UiBox CanvasBox() const {
        const glm::vec2 a = origin + scale * rectMin;
        const glm::vec2 b = origin + scale * rectMax;
        return {glm::min(a, b), glm::max(a, b)};
    }
};

}  // namespace platform
