// Canvas scaling.
#include "platform/ui/UiScaler.h"

#include <algorithm>

#include "platform/scene/Engine.h"

namespace platform {

// Derives the mapping between window pixels and canvas units from one factor, the smaller of the
// two window-to-reference ratios. A 1920 × 1080 window gives min(1.78, 0.5625) = 0.5625, so its
// canvas is about 3413 × 1920 units.
float UiScaler::Scale(int screenWidth, int screenHeight) {
    const float s = std::min(static_cast<float>(screenWidth) / kReferenceWidth,
                             static_cast<float>(screenHeight) / kReferenceHeight);
    // A zero-sized window (minimised) still needs a usable mapping.
    return s > 0.0f ? s : 1.0f;
}

glm::vec2 UiScaler::CanvasSize(int screenWidth, int screenHeight) {
    const float s = Scale(screenWidth, screenHeight);
    // With a zero side Scale falls back to 1, and dividing by it would leave a canvas side of
    // zero.
    if (screenWidth <= 0 || screenHeight <= 0) return {kReferenceWidth, kReferenceHeight};
    return {static_cast<float>(screenWidth) / s, static_cast<float>(screenHeight) / s};
}

glm::vec2 UiScaler::ScreenToCanvas(const glm::vec2& screen, int screenWidth, int screenHeight) {
    return screen / Scale(screenWidth, screenHeight);
}

glm::vec2 UiScaler::PointerPosition() {
    const Engine& e = Engine::Current();
    return ScreenToCanvas(e.Pointer().position, e.ScreenWidth(), e.ScreenHeight());
}

}  // namespace platform
