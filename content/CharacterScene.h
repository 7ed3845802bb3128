// Assembly of the "Character" scene: the shop's carousel stage, its camera and backdrop, and the carousel.
#pragma once

#include "content/GameData.h"
#include "platform/scene/Engine.h"

namespace Drovane {

// Builds the character scene from the designer's data (run inside the engine's scene build).
void BuildCharacterScene(platform::Engine& engine, const GameData& data);

}  // namespace Drovane
