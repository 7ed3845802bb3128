// Assembly of the tank phase's content: the tank, the bullet, wall and item templates, the finish line.
#pragma once

#include "content/GameData.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace Drovane {

class TankPoolManager;
class TankController;

// Builds the tank (live, hidden by the in-game manager until the course is placed) and fills the
// pool's bullet, wall and item templates.
TankController* BuildTankPhase(platform::Engine& engine, TankPoolManager& pool);

// Puts the finish line's collider on the finish platform.
void AddFinishLine(platform::Engine& engine, platform::GameObject& finishPlatform);

}  // namespace Drovane
