// The tank phase's pools, by the course's pooling rule.
#include "tank/TankPoolManager.h"

#include <algorithm>
#include <cmath>

#include "core/DataManager.h"
#include "course/ComponentPool.h"
#include "presentation/EffectManager.h"

namespace Drovane {

namespace {
ItemType ItemKind(const ItemController& i) { return i.GetItemType(); }
}  // namespace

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
    return ComponentPool::TakeOrCloneOfKind(listItemController, itemControllerTemplates, itemType, ItemKind,
                                            "TankPoolManager", "item");
}

WallController* TankPoolManager::FindWallController(const platform::GameObject* wallTrans) const {
    return ComponentPool::FindByObject(listWallController, wallTrans);
}

void TankPoolManager::ReserveFor(const std::vector<WallParams>& plans) {
    const WallController* wall = wallControllerTemplate.Get();
    if (!wall) return;
    // A wall places a magnet and its coins on distinct item points, so it never holds more items than points.
    const int points = static_cast<int>(wall->itemPointTrans.size());
    size_t magnets = 0, coins = 0;
    for (const WallParams& plan : plans) {
        if (plan.IsEmptyWall() || points == 0) continue;
        if (plan.MagnetItemFrequency() > 0.0f) ++magnets;
        coins += static_cast<size_t>(std::clamp(plan.CoinItemAmount(), 0, points));
    }
    ComponentPool::Reserve(listWallController, wallControllerTemplate, plans.size());
    ComponentPool::ReserveOfKind(listItemController, itemControllerTemplates, ItemType::MAGNET, ItemKind, magnets);
    ComponentPool::ReserveOfKind(listItemController, itemControllerTemplates, ItemType::COIN, ItemKind, coins);
    // Every item collected shows a burst for a while; all of a level's items may go within it.
    if (EffectManager* effects = EffectManager::Instance()) effects->ReserveCollectItemEffects(coins, magnets);
    // The volleys of a tank with today's upgrades and the widest shot; what the panel adds later this
    // level is topped up when the tank takes its record.
    ReserveBullets(kMostBulletsPerVolley, DataManager::CurrentFireRate());
}

void TankPoolManager::ReserveBullets(int shotAmount, int fireRate) {
    if (fireRate <= 0 || shotAmount <= 0) return;
    // At most one volley a frame; a bullet flies the distance of today's upgrades (or less, to a wall),
    // and its burst shows for a fixed time after the hit.
    constexpr float kFrameRate = 60.0f;
    const float volleysPerSecond = std::min(static_cast<float>(fireRate), kFrameRate);
    const float flight = static_cast<float>(DataManager::CurrentFireDistance()) /
                         static_cast<float>(BulletController::kMovementSpeed);
    const auto inFlight = [&](float seconds) {
        return static_cast<size_t>(shotAmount) * (static_cast<size_t>(std::ceil(seconds * volleysPerSecond)) + 2);
    };
    ComponentPool::Reserve(listBulletController, bulletControllerTemplate, inFlight(flight));
    if (EffectManager* effects = EffectManager::Instance())
        effects->ReserveBulletExplodeEffects(inFlight(EffectManager::kParticleLifetime));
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
