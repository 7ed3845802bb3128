// How the 1080 × 1920 portrait reference canvas maps onto a window of any size.
#pragma once

#include <glm/glm.hpp>

namespace platform {

// UI units are those of a 1080 × 1920 reference. The canvas is scaled uniformly so the whole
// reference fits the window ("expand"): on windows taller than 9:16 it matches the width, on wider
// ones the height, and the spare direction gets extra canvas units. Nothing of the reference is
// ever cut off, so a layout authored for 1080 × 1920 stays fully on screen on a desktop window.
struct UiScaler {
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    // Window pixels per canvas unit.
    static float Scale(int screenWidth, int screenHeight);
    // The canvas's size in canvas units (at least the reference in both directions).
    static glm::vec2 CanvasSize(int screenWidth, int screenHeight);
    // A window pixel (origin bottom-left) in canvas units (origin bottom-left).
    static glm::vec2 ScreenToCanvas(const glm::vec2& screen, int screenWidth, int screenHeight);
    // The current engine's pointer position in canvas units, so a gesture means the same on any window.
    static glm::vec2 PointerPosition();
};

}  // namespace platform
