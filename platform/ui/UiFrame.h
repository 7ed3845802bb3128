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

// A UI element's local space: canvas = origin + axes · local, and its rectangle in local units.
struct UiFrame {
    glm::vec2 origin{0.0f};
    // Columns: the element's x and y axes in canvas units (its scale and its parents', and their turns).
    glm::mat2 axes{1.0f};
    glm::vec2 rectMin{0.0f};
    glm::vec2 rectMax{0.0f};

    // A point of the element's local space in canvas units.
    glm::vec2 ToCanvas(const glm::vec2& local) const { return origin + axes * local; }
    // True when the axes run along the canvas's (scaled or mirrored, not turned).
    bool AxisAligned() const { return axes[0][1] == 0.0f && axes[1][0] == 0.0f; }
    // The rectangle in canvas units: exact while axis-aligned (corners sorted, so negative scales
    // mirror correctly), the box around the turned rectangle otherwise.
    UiBox CanvasBox() const {
        const glm::vec2 a = ToCanvas(rectMin), b = ToCanvas(rectMax);
        if (AxisAligned()) return {glm::min(a, b), glm::max(a, b)};
        const glm::vec2 c = ToCanvas({rectMin.x, rectMax.y}), d = ToCanvas({rectMax.x, rectMin.y});
        return {glm::min(glm::min(a, b), glm::min(c, d)), glm::max(glm::max(a, b), glm::max(c, d))};
    }
};

}  // namespace platform
