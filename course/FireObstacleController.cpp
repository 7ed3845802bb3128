// Fire set-up and its frame cycle.
#include "course/FireObstacleController.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Drovane {

// Lifts the placed fire by 0.01 and loops its mesh frames in a routine. The lift adds to the
// current position, so the object must be placed before each set-up.
void FireObstacleController::OnSetup() {
    transform().SetPosition(transform().Position() + glm::vec3(0.0f, 0.01f, 0.0f));
    StartRoutine(CRUpdateMesh());
}

platform::Routine FireObstacleController::CRUpdateMesh() {
    co_await platform::WaitFrame{};
    if (fireMeshes.empty()) co_return;
    size_t i = 0;
    while (Owner().ActiveSelf()) {
        if (platform::MeshRenderer* renderer = meshFilter.Get()) renderer->mesh = fireMeshes[i];
        co_await platform::WaitSeconds(kFrameDelay);
        // With 3 frames, i runs 0, 1, 2, 0.
        if (++i == fireMeshes.size()) i = 0;
    }
}

}  // namespace Drovane
