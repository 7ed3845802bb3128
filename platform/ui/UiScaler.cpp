// Canvas scaling.
#include "platform/ui/UiScaler.h"

#include <algorithm>

namespace platform {

float UiScaler::Scale(int screenWidth, int screenHeight) {
    const float s = std::min(static_cast<float>(screenWidth) / kReferenceWidth,
                             static_cast<float>(screenHeight) / kReferenceHeight);
    // A zero-sized window (minimised) still needs a usable mapping.
    return s > 0.0f ? s : 1.0f;
}

glm::vec2 UiScaler::CanvasSize(int screenWidth, int screenHeight) {
    const float s = Scale(screenWidth, screenHeight);
    if (screenWidth <= 0 || screenHeight <= 0) return {kReferenceWidth, kReferenceHeight};
    return {static_cast<float>(screenWidth) / s, static_cast<float>(screenHeight) / s};
}

}  // namespace platform
