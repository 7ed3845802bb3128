// Forwards the static query shorthand to the current engine's physics world.
#include "platform/physics/Physics.h"

namespace platform {

// Looks up the current engine's physics world afresh on each call and passes queries through
// unchanged, so nothing is cached here and a change of current engine takes effect with the next
// call.
PhysicsWorld& Physics::World() { return Engine::Current().GetSubsystem<PhysicsWorld>(); }

size_t Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                           LayerMask mask, std::vector<BoxCollider*>& out) {
    return World().OverlapBox(center, halfExtents, rotation, mask, out);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                      RaycastHit& hit) {
    return World().Raycast(origin, direction, maxDistance, mask, hit);
}

}  // namespace platform
