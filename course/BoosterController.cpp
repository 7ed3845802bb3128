// Booster pickup set-up, text and multiplier.
#include "course/BoosterController.h"

#include "core/LeftBehind.h"
#include "platform/scene/GameObject.h"

namespace Drovane {

std::string_view BoosterController::BoosterText(Drovane::BoosterType boosterType) {
    switch (boosterType) {
        case X3_POINT: return "X3 Point";
        case X4_POINT: return "X4 Point";
        case X5_POINT: return "X5 Point";
        case X6_POINT: return "X6 Point";
        default: return "X2 Point";
    }
}

int BoosterController::BoosterFactor(Drovane::BoosterType boosterType) {
    switch (boosterType) {
        case X2_POINT: return 2;
        case X3_POINT: return 3;
        case X4_POINT: return 4;
        case X5_POINT: return 5;
        case X6_POINT: return 6;
        default: return 0;
    }
}

void BoosterController::OnSetup(Drovane::BoosterType boosterType) {
    // Lifted just off the tile's top face so the text never fights it for depth.
    transform().SetLocalPosition(transform().LocalPosition() + glm::vec3(0.0f, 0.02f, 0.0f));
    boosterType_ = boosterType;
    if (platform::UiLabel* label = boosterText.Get()) label->SetText(BoosterText(boosterType));
}

void BoosterController::OnUpdate() {
    if (IsLeftBehind(transform())) Owner().SetActive(false);
}

}  // namespace Drovane
