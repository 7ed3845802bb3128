// Turns its scene object slowly about the world vertical axis.
#pragma once

#include "platform/scene/Component.h"

namespace Drovane {

// Turns its object about world up at 10 degrees per second, yaw decreasing.
class CameraRotator : public platform::Behaviour<CameraRotator> {
public:
    // Degrees per second the yaw decreases by.
    static constexpr float kDegreesPerSecond = 10.0f;

    // One turning step of the frame time.
    void OnUpdate() override;
};

}  // namespace Drovane
