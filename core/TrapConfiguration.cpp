// Read-only access to one candidate trap entry.
#include "core/TrapConfiguration.h"

namespace Drovane {

Drovane::TrapType TrapConfiguration::TrapType() const { return trapType; }

float TrapConfiguration::Frequency() const { return frequency; }

}  // namespace Drovane
