// Assembly of the "Home" scene: the platform, the hopping character, camera, backdrop and the home manager.
#pragma once

#include "content/GameData.h"
#include "platform/scene/Engine.h"

namespace Drovane {

// Builds the home scene from the designer's data (run inside the engine's scene build).
void BuildHomeScene(platform::Engine& engine, const GameData& data);

}  // namespace Drovane
