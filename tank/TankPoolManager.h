// The play scene's recycler for the tank phase's bullets, walls and items: nothing pooled is destroyed.
#pragma once

#include <vector>

#include "core/GameEnums.h"
#include "core/WallPlacement.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Singleton.h"
#include "tank/BulletController.h"
#include "tank/ItemController.h"
#include "tank/WallController.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace Drovane {

// Scene singleton beside the course's PoolManager, by the same rule: a free instance is one whose own
// active flag is off; a request takes the oldest free instance of its kind, or clones the kind's
// template at the origin and switches it off. Places the walls for the in-game manager (WallPlacement).
class TankPoolManager : public platform::Behaviour<TankPoolManager, WallPlacement>,
                        public platform::SceneSingleton<TankPoolManager> {
public:
    // --- Authored templates ---
    platform::Ref<BulletController> bulletControllerTemplate;
    platform::Ref<WallController> wallControllerTemplate;
    // One template per item kind, each carrying its own itemType.
    std::vector<platform::Ref<ItemController>> itemControllerTemplates;

    // --- Every instance ever cloned, in creation order ---
    std::vector<platform::Ref<BulletController>> listBulletController;
    std::vector<platform::Ref<WallController>> listWallController;
    // Coins and magnets together.
    std::vector<platform::Ref<ItemController>> listItemController;

    // A switched-off bullet, reused or cloned; nullptr without a template.
    BulletController* GetBulletController();
    // A switched-off wall, reused or cloned; nullptr without a template.
    WallController* GetWallController();
    // A switched-off item of that kind; a kind without a template is reported and gives nullptr.
    ItemController* GetItemController(ItemType itemType);
    // The pooled wall whose own scene object is `wallTrans` (busy or free), or nullptr.
    WallController* FindWallController(const platform::GameObject* wallTrans) const;

    bool PlaceWall(const WallParams& plan, const glm::vec3& position, glm::vec3& placedAt) override;
    // One wall per plan and, per item kind, as many items as the plans can place at most.
    void ReserveFor(const std::vector<WallParams>& plans) override;
    // A triple shot is the widest volley a tank can buy.
    static constexpr int kMostBulletsPerVolley = 3;
    // Bullets (and their hit bursts) for the most a tank firing `shotAmount` bullets `fireRate` times a
    // second, as far as today's upgrades carry them, can have in flight at once.
    void ReserveBullets(int shotAmount, int fireRate);

    // Registers as the scene's tank pool and starts with empty lists.
    void OnCreated() override;
    // Clears Instance if it is this one.
    void OnDestroyed() override;
};

}  // namespace Drovane
