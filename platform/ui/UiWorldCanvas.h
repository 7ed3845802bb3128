// A UI tree drawn in the 3D world at its object's transform (tile labels, health bars).
#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace platform {

// Its object and the objects below it draw their images and labels in the object's local xy plane
// (x right, y up, facing −z), never on the screen canvas and never hit by presses.
class UiWorldCanvas final : public Behaviour<UiWorldCanvas> {
public:
    // World units per canvas unit.
    float unitSize = 0.02f;
    // The tree's rectangle in canvas units, centred on the object (elements without a UiRect fill it).
    glm::vec2 size{200.0f, 200.0f};
    // Turns about the vertical axis to face the camera when true.
    bool faceCamera = false;

    // Joins and leaves the UI system's list of world canvases.
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace platform
