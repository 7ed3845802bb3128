// Assembly of the two long-lived objects every scene carries: the services and the view manager.
#pragma once

#include "content/GameData.h"

namespace platform {
class Engine;
}  // namespace platform

namespace Drovane {

// The services object with its registry and services; a later copy destroys itself (first wins).
void BuildServicesObject(platform::Engine& engine, const GameData& data);

}  // namespace Drovane
