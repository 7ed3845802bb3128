// Loose bricks fallen below every collider and out of view are frozen where they are.
#include "presentation/DebrisFreeze.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Drovane {

bool DebrisFreeze::OutOfView(const platform::Camera& camera, const glm::vec3& position) {
    // Raised, so that a brick whose raised centre is out of view is out with all its corners.
    const glm::vec3 screen = camera.WorldToScreenPoint(position + glm::vec3(0.0f, kViewMargin, 0.0f));
    return screen.z <= 0.0f || screen.y < 0.0f;
}

void DebrisFreeze::OnUpdate() {
    platform::Rigidbody* rigidbody = body.Get();
    // Cheapest tests first: standing and frozen bricks and those still over something cost one look each.
    if (!rigidbody || rigidbody->IsKinematic() || rigidbody->IsFrozen() || !rigidbody->IsBelowEveryBox()) return;
    const platform::Camera* camera = platform::Camera::Main();
    if (!camera || !OutOfView(*camera, transform().Position())) return;
    rigidbody->SetFrozen(true);
    // Nothing thaws a frozen brick, so this watch is over: it leaves the frame loop for good.
    SetEnabled(false);
}

}  // namespace Drovane
