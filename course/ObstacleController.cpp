// Obstacles leave the course by the common left-behind rule; kinds add their own set-up.
#include "course/ObstacleController.h"

#include "core/LeftBehind.h"
#include "platform/scene/GameObject.h"

namespace Drovane {

void ObstacleController::OnUpdate() {
    if (IsLeftBehind(transform())) Owner().SetActive(false);
}

}  // namespace Drovane
