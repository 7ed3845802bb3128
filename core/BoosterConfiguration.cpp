// Read-only access to one candidate booster entry.
#include "core/BoosterConfiguration.h"

namespace Drovane {

Drovane::BoosterType BoosterConfiguration::BoosterType() const { return boosterType; }

float BoosterConfiguration::Frequency() const { return frequency; }

}  // namespace Drovane
