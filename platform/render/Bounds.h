// An axis-aligned box in some space: the shape every "drawn bounds" question is answered with.
#pragma once

#include <glm/glm.hpp>

namespace platform {

// Axis-aligned box given by its two extreme corners (min ≤ max on every axis once anything was added).
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    // The box spanning two corners given in any order.
    static Bounds FromCorners(const glm::vec3& a, const glm::vec3& b) { return {glm::min(a, b), glm::max(a, b)}; }
    // The box of a centre and full size.
    static Bounds FromCenterSize(const glm::vec3& center, const glm::vec3& size) {
        return FromCorners(center - 0.5f * size, center + 0.5f * size);
    }

    // Midpoint of the box.
    glm::vec3 Center() const { return 0.5f * (min + max); }
    // Full extent on each axis.
    glm::vec3 Size() const { return max - min; }
    // Half the extent on each axis.
    glm::vec3 Extents() const { return 0.5f * (max - min); }
    // True when p lies inside or on the surface.
    bool Contains(const glm::vec3& p) const {
        return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
    }
    // True when the two boxes overlap or touch.
    bool Intersects(const Bounds& o) const {
        return glm::all(glm::lessThanEqual(min, o.max)) && glm::all(glm::lessThanEqual(o.min, max));
    }
    // Grows the box to hold p.
    void Encapsulate(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // The axis-aligned box of this box's 8 corners under an affine matrix.
    Bounds Transformed(const glm::mat4& m) const;

    bool operator==(const Bounds&) const = default;
};

}  // namespace platform
