// Spike set-up: a fixed offset from the position the tile has just set, so reuses never accumulate it.
#include "course/SpikeObstacleController.h"

#include "platform/scene/Transform.h"

namespace Drovane {

void SpikeObstacleController::OnSetup() {
    transform().SetPosition(transform().Position() + glm::vec3(0.0f, -0.01f, 0.0f));
}

}  // namespace Drovane
