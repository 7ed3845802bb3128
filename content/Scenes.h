// The game's scenes by name, registered with the engine.
#pragma once

#include <memory>

#include "content/GameData.h"

namespace platform {
class Engine;
}  // namespace platform

namespace Drovane {

// The scene a person's start opens first (a build setting; never "Loading").
inline constexpr const char* kFirstScene = "Home";
// The character shop, which `--shop` opens first.
inline constexpr const char* kShopScene = "Character";
// The play scene, which level runs load by name.
inline constexpr const char* kPlayScene = "Ingame";

// Choices of presentation a run makes for every scene it registers.
struct SceneOptions {
    bool classicCamera = false;  // the play camera keeps its first framing (recorded bot runs replay with it)
};

// Registers every scene the game has and links the layers' interfaces; the data stays alive with the builders.
void RegisterGameScenes(platform::Engine& engine, std::shared_ptr<const GameData> data, SceneOptions options = {});

}  // namespace Drovane
