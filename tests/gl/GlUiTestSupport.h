// Screen UI pieces for the GL UI tests: a canvas, rectangles in canvas units, pixel probes.
#pragma once

#include <cstdlib>
#include <string>

#include <glm/glm.hpp>

#include "platform/os/PngFile.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "tests/gl/GlTestWorld.h"

namespace kxgl {

// A UI object under `parent` whose rectangle's lower-left corner sits `min` canvas units from the
// canvas's lower-left corner (the 540 × 960 test window has half a pixel per canvas unit).
inline platform::GameObject* AddRectObject(platform::Engine& engine, platform::GameObject* parent, glm::vec2 min,
                                           glm::vec2 size) {
    platform::GameObject* o = engine.CreateObject("Element", parent);
    o->AddComponent<platform::UiRect>([&](platform::UiRect& r) {
        r.anchorMin = r.anchorMax = r.pivot = {0.0f, 0.0f};
        r.anchoredPosition = min;
        r.sizeDelta = size;
    });
    return o;
}

inline platform::GameObject* AddScreenCanvas(platform::Engine& engine) {
    platform::GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<platform::UiCanvas>();
    return canvas;
}

// The pixel at window coordinates (origin bottom-left) of a top-down frame image.
inline glm::ivec3 PixelAtWindow(const platform::FrameImage& image, int x, int y) {
    const uint8_t* p = &image.rgb[(static_cast<size_t>(image.height - 1 - y) * static_cast<size_t>(image.width) +
                                   static_cast<size_t>(x)) *
                                  3];
    return {p[0], p[1], p[2]};
}

// Writes the frame to /tmp/glui_<name>.png when KOMBRIX_GLUI_PNG is set, for looking at by eye.
inline void MaybeSave(const platform::FrameImage& image, const std::string& name) {
    if (std::getenv("KOMBRIX_GLUI_PNG")) platform::PngFile::WriteRgb("/tmp/glui_" + name + ".png", image);
}

}  // namespace kxgl
