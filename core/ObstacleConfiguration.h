// One candidate obstacle of a level with its share in the platform's weighted draw.
#pragma once

#include "core/GameEnums.h"

namespace Drovane {

// Authored by the level designer inside a LevelConfiguration; read only at run time.
// The kind is written with its namespace because the getter of the same name hides the type inside the class.
class ObstacleConfiguration {
public:
    // Which obstacle this entry puts on a tile.
    Drovane::ObstacleType obstacleType = SPIKE_OBSTACLE;
    // The entry's share in the draw: a chance per platform while its list sums to 1 or less, a weight above.
    float frequency = 0.1f;

    // The obstacle kind of this entry.
    Drovane::ObstacleType ObstacleType() const;
    // The entry's share in the weighted draw.
    float Frequency() const;
};

}  // namespace Drovane
