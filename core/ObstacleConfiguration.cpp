// Read-only access to one candidate obstacle entry.
#include "core/ObstacleConfiguration.h"

namespace Drovane {

Drovane::ObstacleType ObstacleConfiguration::ObstacleType() const { return obstacleType; }

float ObstacleConfiguration::Frequency() const { return frequency; }

}  // namespace Drovane
