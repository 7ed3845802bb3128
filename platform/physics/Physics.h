// Shorthand for the current engine's physics queries.
#pragma once

#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace platform {

// Static entry points that forward to Engine::Current()'s PhysicsWorld.
class Physics {
public:
    // The current engine's physics world (made on first use).
    static PhysicsWorld& World();
    // See PhysicsWorld::OverlapBox.
    static size_t OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                             LayerMask mask, std::vector<BoxCollider*>& out);
    // See PhysicsWorld::Raycast.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                        RaycastHit& hit);
};

}  // namespace platform
