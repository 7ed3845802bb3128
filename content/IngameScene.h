// Assembly of the "Ingame" scene: templates, the character, the camera, the backdrop and the managers.
#pragma once

#include <cstddef>
#include <optional>

#include "content/CameraFraming.h"
#include "content/GameData.h"

namespace platform {
class Engine;
}  // namespace platform

namespace Drovane {

// Builds the play scene from the designer's data (run inside the engine's scene build).
void BuildIngameScene(platform::Engine& engine, const GameData& data,
                      const CameraFraming& framing = CameraFraming::Current());
// The index of the level record that plays `level`, as the in-game manager chooses it (none without records).
std::optional<size_t> LevelRecordFor(const GameData& data, int level);

}  // namespace Drovane
