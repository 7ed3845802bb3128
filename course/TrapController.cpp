// Trap pickup set-up and text.
#include "course/TrapController.h"

#include "core/LeftBehind.h"
#include "platform/scene/GameObject.h"

namespace Drovane {

std::string_view TrapController::TrapText(Drovane::TrapType trapType) {
    switch (trapType) {
        // The divisor is kept hidden: the player only learns it by landing.
        case DEVIDE_POINT_BY_2:
        case DEVIDE_POINT_BY_3:
        case DEVIDE_POINT_BY_4:
        case DEVIDE_POINT_BY_5: return "? Point";
        case REVERSE_POINT: return "Reverse Point";
        default: return "? Points";
    }
}

void TrapController::OnSetup(Drovane::TrapType trapType) {
    // Lifted just off the tile's top face so the text never fights it for depth.
    transform().SetLocalPosition(transform().LocalPosition() + glm::vec3(0.0f, 0.02f, 0.0f));
    trapType_ = trapType;
    if (platform::UiLabel* label = trapTypeText.Get()) label->SetText(TrapText(trapType));
}

void TrapController::OnUpdate() {
    if (IsLeftBehind(transform())) Owner().SetActive(false);
}

}  // namespace Drovane
