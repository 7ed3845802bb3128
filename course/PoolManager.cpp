// Linear scans over lists that only grow: the oldest free instance wins, a clone only when none is free.
#include "course/PoolManager.h"

#include <cstdio>

namespace Drovane {

namespace {

const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

// Clones the template's object at the origin, unparented, switches it off and appends it.
template <class T>
T* CloneInto(std::vector<platform::Ref<T>>& list, const T& original) {
    platform::GameObject* clone =
        platform::Engine::Current().Instantiate(original.Owner(), glm::vec3(0.0f), kNoRotation);
    if (!clone) return nullptr;
    clone->SetActive(false);
    T* item = clone->GetComponent<T>();
    list.emplace_back(item);
    return item;
}

// The oldest instance whose own flag is off (a switched-off parent does not make a child free).
template <class T>
T* TakeOrClone(std::vector<platform::Ref<T>>& list, const platform::Ref<T>& original) {
    for (const platform::Ref<T>& ref : list)
        if (T* item = ref.Get())
            if (!item->Owner().ActiveSelf()) return item;
    const T* source = original.Get();
    return source ? CloneInto(list, *source) : nullptr;
}

}  // namespace

void PoolManager::OnCreated() {
    RegisterInstance(this);
    listPlatformController.clear();
    listGroundController.clear();
    listPointController.clear();
    listBoosterController.clear();
    listTrapController.clear();
    listBulletController.clear();
    listWallController.clear();
    listItemController.clear();
    listObstacleController.clear();
}

void PoolManager::OnDestroyed() { UnregisterInstance(this); }

PlatformController* PoolManager::GetPlatformController() {
    return TakeOrClone(listPlatformController, platformControllerTemplate);
}

GroundController* PoolManager::GetGroundController() {
    return TakeOrClone(listGroundController, groundControllerTemplate);
}

PointController* PoolManager::GetPointController() { return TakeOrClone(listPointController, pointControllerTemplate); }

BoosterController* PoolManager::GetBoosterController() {
    return TakeOrClone(listBoosterController, boosterControllerTemplate);
}

TrapController* PoolManager::GetTrapController() { return TakeOrClone(listTrapController, trapControllerTemplate); }

BulletController* PoolManager::GetBulletController() {
    return TakeOrClone(listBulletController, bulletControllerTemplate);
}

WallController* PoolManager::GetWallController() { return TakeOrClone(listWallController, wallControllerTemplate); }

ItemController* PoolManager::GetItemController(ItemType itemType) {
    for (const platform::Ref<ItemController>& ref : listItemController)
        if (ItemController* item = ref.Get())
            if (!item->Owner().ActiveSelf() && item->GetItemType() == itemType) return item;
    for (const platform::Ref<ItemController>& tmpl : itemControllerTemplates)
        if (const ItemController* source = tmpl.Get())
            if (source->GetItemType() == itemType) return CloneInto(listItemController, *source);
    // Authored content is missing a kind a wall asks for: a fault of the scene, not of play.
    std::fprintf(stderr, "PoolManager: no item template of type %d\n", static_cast<int>(itemType));
    return nullptr;
}

ObstacleController* PoolManager::GetObstacleController(ObstacleType obstacleType) {
    for (const platform::Ref<ObstacleController>& ref : listObstacleController)
        if (ObstacleController* item = ref.Get())
            if (!item->Owner().ActiveSelf() && item->GetObstacleType() == obstacleType) return item;
    for (const platform::Ref<ObstacleController>& tmpl : obstacleControllerTemplates)
        if (const ObstacleController* source = tmpl.Get())
            if (source->GetObstacleType() == obstacleType) return CloneInto(listObstacleController, *source);
    // Authored content is missing a kind the level asks for: a fault of the scene, not of play.
    std::fprintf(stderr, "PoolManager: no obstacle template of type %d\n", static_cast<int>(obstacleType));
    return nullptr;
}

GroundController* PoolManager::FindGroundController(const platform::GameObject* platformTrans) const {
    if (!platformTrans) return nullptr;
    for (const platform::Ref<GroundController>& ref : listGroundController)
        if (GroundController* tile = ref.Get())
            if (&tile->Owner() == platformTrans) return tile;
    return nullptr;
}

WallController* PoolManager::FindWallController(const platform::GameObject* wallTrans) const {
    if (!wallTrans) return nullptr;
    for (const platform::Ref<WallController>& ref : listWallController)
        if (WallController* wall = ref.Get())
            if (&wall->Owner() == wallTrans) return wall;
    return nullptr;
}

}  // namespace Drovane
