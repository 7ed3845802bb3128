// A box in world space with its own orientation, and the exact overlap and ray tests queries rely on.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

// Centre, unit axes and half extents of a box; axes are kept as columns so tests need no quaternion maths.
struct OrientedBox {
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::mat3 axes{1.0f};         // columns: rotation·x, rotation·y, rotation·z
    glm::vec3 halfExtents{0.0f};  // never negative

    // A box from centre, rotation and half extents (negative extents are taken as their size).
    static OrientedBox Make(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents);

    // The smallest world-axis-aligned box holding this one.
    void Bounds(glm::vec3& min, glm::vec3& max) const;
    // True when the boxes share a point (touching counts): separating-axis test over all 15 axes.
    bool Overlaps(const OrientedBox& other) const;
    // Entry distance along a unit direction within `maxDistance`, and the outward normal of the face entered.
    // A ray that starts inside the box does not hit it; one starting on its surface and going in hits at 0.
    bool Raycast(const glm::vec3& origin, const glm::vec3& unitDirection, float maxDistance, float& distance,
                 glm::vec3& normal) const;
};

}  // namespace platform
