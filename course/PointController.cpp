// Point pickup set-up and text.
#include "course/PointController.h"

#include "core/LeftBehind.h"
#include "platform/scene/GameObject.h"

namespace Drovane {

std::string PointController::PointText(int pointAmount) {
    std::string text = pointAmount >= 0 ? "+" : "";
    text += std::to_string(pointAmount);
    return text;
}

void PointController::OnSetup(int pointAmount) {
    // Lifted just off the tile's top face so the text never fights it for depth.
    transform().SetLocalPosition(transform().LocalPosition() + glm::vec3(0.0f, 0.02f, 0.0f));
    pointAmount_ = pointAmount;
    if (platform::UiLabel* label = pointText.Get()) label->SetText(PointText(pointAmount));
}

void PointController::OnUpdate() {
    if (IsLeftBehind(transform())) Owner().SetActive(false);
}

}  // namespace Drovane
