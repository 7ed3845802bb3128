// The saw obstacle: a spinning blade sliding from corner to corner across its tile.
#pragma once

#include <glm/glm.hpp>

#include "course/ObstacleController.h"

namespace Drovane {

// The blade is a child object; its slide speed is drawn once per set-up.
class SawObstacleController final : public platform::Behaviour<SawObstacleController, ObstacleController> {
public:
    // Starts with this class's own kind; the template may still say otherwise.
    SawObstacleController() { obstacleType = SAW_OBSTACLE; }
    // The blade, a child scene object of the obstacle.
    platform::ObjectRef sawObjectTrans;
    // Lower end of the drawn speed; a full corner-to-corner leg takes 8 / speed seconds.
    float minSawMovementSpeed = 10.0f;
    // Upper end of the drawn speed.
    float maxSawMovementSpeed = 25.0f;
    // Degrees per second the blade spins about its local z.
    float sawRotatingSpeed = 150.0f;

    // The blade's left corner, in the obstacle's local space.
    static constexpr glm::vec3 kLeftCorner{-0.7f, 0.0f, 0.0f};
    // The right corner.
    static constexpr glm::vec3 kRightCorner{0.7f, 0.0f, 0.0f};

    // Starts the slide; the blade keeps whatever pose its last use left.
    void OnSetup() override;
    // Draws speed and side, runs the opening leg, then full legs back and forth while switched on.
    platform::Routine CRMoveAndRotate();

private:
    platform::Routine CRMoveLeg(glm::vec3 from, glm::vec3 to, float legTime);
};

}  // namespace Drovane
