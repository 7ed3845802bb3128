// Ice set-up and its frame cycle.
#include "course/IceObstacleController.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Drovane {

// Lifts the placed ice by 0.01 and cycles its mesh frames until a check finds the object's own
// flag off. That check comes once per frame shown, so every 0.2 s.
void IceObstacleController::OnSetup() {
    transform().SetPosition(transform().Position() + glm::vec3(0.0f, 0.01f, 0.0f));
    StartRoutine(CRUpdateMesh());
}

platform::Routine IceObstacleController::CRUpdateMesh() {
    co_await platform::WaitFrame{};
    // Without frames the routine ends before index 0 is read.
    if (iceMeshes.empty()) co_return;
    size_t i = 0;
    while (Owner().ActiveSelf()) {
        if (platform::MeshRenderer* renderer = meshFilter.Get()) renderer->mesh = iceMeshes[i];
        co_await platform::WaitSeconds(kFrameDelay);
        if (++i == iceMeshes.size()) i = 0;
    }
}

}  // namespace Drovane
