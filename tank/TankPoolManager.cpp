// The tank phase's pools, by the course's pooling rule.
#include "tank/TankPoolManager.h"

#include "course/ComponentPool.h"

namespace Drovane {

void TankPoolManager::OnCreated() {
    RegisterInstance(this);
    listBulletController.clear();
    listWallController.clear();
    listItemController.clear();
}

void TankPoolManager::OnDestroyed() { UnregisterInstance(this); }

BulletController* TankPoolManager::GetBulletController() {
    return ComponentPool::TakeOrClone(listBulletController, bulletControllerTemplate);
}

WallController* TankPoolManager::GetWallController() {
    return ComponentPool::TakeOrClone(listWallController, wallControllerTemplate);
}

ItemController* TankPoolManager::GetItemController(ItemType itemType) {
    return ComponentPool::TakeOrCloneOfKind(
        listItemController, itemControllerTemplates, itemType, [](const ItemController& i) { return i.GetItemType(); },
        "TankPoolManager", "item");
}

WallController* TankPoolManager::FindWallController(const platform::GameObject* wallTrans) const {
    return ComponentPool::FindByObject(listWallController, wallTrans);
}

bool TankPoolManager::PlaceWall(const WallParams& plan, const glm::vec3& position, glm::vec3& placedAt) {
    WallController* wall = GetWallController();
    if (!wall) return false;
    wall->transform().SetPosition(position);
    wall->transform().SetForward({0.0f, 0.0f, 1.0f});
    wall->Owner().SetActive(true);
    wall->OnSetup(plan);
    placedAt = wall->transform().Position();
    return true;
}

}  // namespace Drovane
