// Base of the four deadly tile contents: the kind the landing check reads and the left-behind rule.
#pragma once

#include "core/GameEnums.h"
#include "platform/scene/Component.h"

namespace Drovane {

// An obstacle is a root scene object standing on a tile; the character's obstacle query reads its kind.
class ObstacleController : public platform::Behaviour<ObstacleController> {
public:
    // The kind, authored on the template and never changed at run time.
    Drovane::ObstacleType obstacleType = SPIKE_OBSTACLE;

    // The kind of this obstacle.
    Drovane::ObstacleType GetObstacleType() const { return obstacleType; }
    // Prepares the obstacle after the tile placed and switched it on; the base does nothing.
    virtual void OnSetup() {}
    // Switches itself off once left behind by the living character.
    void OnUpdate() override;
};

}  // namespace Drovane
