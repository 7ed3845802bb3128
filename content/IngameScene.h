// Assembly of the "Ingame" scene: templates, the character, the camera, the backdrop and the managers.
#pragma once

#include "content/CameraFraming.h"
#include "content/GameData.h"

namespace platform {
class Engine;
}  // namespace platform

namespace Drovane {

// Builds the play scene from the designer's data (run inside the engine's scene build).
void BuildIngameScene(platform::Engine& engine, const GameData& data,
                      const CameraFraming& framing = CameraFraming::Current());

}  // namespace Drovane
