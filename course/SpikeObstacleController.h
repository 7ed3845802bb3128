// The static spike obstacle.
#pragma once

#include "course/ObstacleController.h"

namespace Drovane {

// Spikes sink a hair into their tile so they never flicker against its top face.
class SpikeObstacleController final : public platform::Behaviour<SpikeObstacleController, ObstacleController> {
public:
    // Starts with this class's own kind; the template may still say otherwise.
    SpikeObstacleController() { obstacleType = SPIKE_OBSTACLE; }
    // Moves the spikes 0.01 down from where the tile stood them.
    void OnSetup() override;
};

}  // namespace Drovane
