// The play scene's recycler for platforms, tiles, pickups and obstacles: nothing pooled is destroyed.
#pragma once

#include <vector>

#include "core/CoursePlacement.h"
#include "core/GameEnums.h"
#include "course/BoosterController.h"
#include "course/GroundController.h"
#include "course/ObstacleController.h"
#include "course/PlatformController.h"
#include "course/PointController.h"
#include "course/TrapController.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Singleton.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace Drovane {

// Scene singleton. A free instance is one whose own active flag is off; a request takes the oldest
// free instance of its kind, or clones the kind's template at the origin and switches it off.
// The tank phase's kinds (bullets, walls, items) have their own pool in the tank folder, by the same rule.
// Places the platforms for the in-game manager (CoursePlacement).
class PoolManager : public platform::Behaviour<PoolManager, CoursePlacement>,
                    public platform::SceneSingleton<PoolManager> {
public:
    // --- Authored templates ---
    platform::Ref<PlatformController> platformControllerTemplate;
    platform::Ref<GroundController> groundControllerTemplate;
    platform::Ref<PointController> pointControllerTemplate;
    platform::Ref<BoosterController> boosterControllerTemplate;
    platform::Ref<TrapController> trapControllerTemplate;
    // One template per obstacle kind, each carrying its own obstacleType.
    std::vector<platform::Ref<ObstacleController>> obstacleControllerTemplates;

    // --- Every instance ever cloned, in creation order ---
    std::vector<platform::Ref<PlatformController>> listPlatformController;
    std::vector<platform::Ref<GroundController>> listGroundController;
    std::vector<platform::Ref<PointController>> listPointController;
    std::vector<platform::Ref<BoosterController>> listBoosterController;
    std::vector<platform::Ref<TrapController>> listTrapController;
    // All four obstacle kinds together.
    std::vector<platform::Ref<ObstacleController>> listObstacleController;
    // Where each obstacle standing on the course now (switched on) is.
    std::vector<glm::vec3> ActiveObstaclePositions() const;

    // A switched-off platform, reused or cloned; nullptr without a template.
    PlatformController* GetPlatformController();
    // A switched-off ground tile, reused or cloned; nullptr without a template.
    GroundController* GetGroundController();
    // A switched-off point pickup, reused or cloned; nullptr without a template.
    PointController* GetPointController();
    // A switched-off booster pickup, reused or cloned; nullptr without a template.
    BoosterController* GetBoosterController();
    // A switched-off trap pickup, reused or cloned; nullptr without a template.
    TrapController* GetTrapController();
    // A switched-off obstacle of that kind; a kind without a template is reported and gives nullptr.
    ObstacleController* GetObstacleController(ObstacleType obstacleType);
    // The pooled tile whose own scene object is `platformTrans` (busy or free), or nullptr.
    GroundController* FindGroundController(const platform::GameObject* platformTrans) const;

    // `shownAtOnce` platforms (a retired one is reused at once), and tiles and pickups for the busiest
    // run of planned platforms shown with the ones still leaving the view: a tile on every slot, a
    // point on each, and at most one booster, one trap and one obstacle a platform.
    void ReserveFor(const std::vector<PlatformParams>& plans, int shownAtOnce) override;
    // Platforms behind the character whose tiles and pickups are still out: they go a frame or two
    // after their platform.
    static constexpr int kPlatformsLeavingView = 2;
    void PlacePlatform(const PlatformParams& plan, const glm::vec3& position,
                       const std::shared_ptr<platform::Material>& groundMaterial, const glm::vec4* color) override;
    void ChangeGroundColor(const glm::vec4& color) override;

    // Registers as the scene's pool and starts with empty lists.
    void OnCreated() override;
    // Clears Instance if it is this one.
    void OnDestroyed() override;

private:
    // Sizes the colour sweep's scratch for every platform of the pool, so a sweep in play allocates nothing.
    void ReserveColourSweep();
    std::vector<PlatformController*> shownPlatforms_;  // scratch of the colour sweep, reused
    std::vector<char> takenPlatforms_;
};

}  // namespace Drovane
