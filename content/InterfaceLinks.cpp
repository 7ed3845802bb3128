// The one place that knows both sides of every upward call.
#include "content/InterfaceLinks.h"

#include "core/Character.h"
#include "core/CoursePlacement.h"
#include "core/GameScreens.h"
#include "core/LevelServices.h"
#include "core/TankSection.h"
#include "core/WallPlacement.h"
#include "course/PoolManager.h"
#include "platform/scene/Engine.h"
#include "player/PlayerController.h"
#include "services/ServicesManager.h"
#include "tank/TankController.h"
#include "tank/TankPoolManager.h"
#include "views/ViewManager.h"

namespace Drovane {

// Pairs six interfaces with their classes in the engine's instance registry, so lower code can ask
// for the interface without knowing the class. Each Link takes the interface first and the class
// second. Only types are paired, so no manager or player has to exist yet.
void LinkGameInterfaces(platform::Engine& engine) {
    platform::InstanceRegistry& instances = engine.Instances();
    instances.Link<Character, PlayerController>();
    instances.Link<CoursePlacement, PoolManager>();
    instances.Link<WallPlacement, TankPoolManager>();
    instances.Link<TankSection, TankController>();
    instances.Link<LevelServices, ServicesManager>();
    instances.Link<GameScreens, ViewManager>();
}

}  // namespace Drovane
