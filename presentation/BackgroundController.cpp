// Backdrop pieces retire by the same left-behind rule as the course objects.
#include "presentation/BackgroundController.h"

#include "core/LeftBehind.h"
#include "platform/scene/GameObject.h"

namespace Drovane {

void BackgroundController::OnUpdate() {
    if (IsLeftBehind(transform())) Owner().SetActive(false);
}

}  // namespace Drovane
