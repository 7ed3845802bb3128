// What a ray query reports about the nearest collider it met.
#pragma once

#include <glm/glm.hpp>

namespace platform {

class BoxCollider;

// The nearest hit of a ray: where, which face, how far along the ray, and whose collider.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // outward normal of the face the ray entered
    float distance = 0.0f;   // from the ray's origin, in world units
    BoxCollider* collider = nullptr;
};

}  // namespace platform
