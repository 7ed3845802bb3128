// Wall set-up with its item draws, damage and the brick burst.
#include "tank/WallController.h"

#include <algorithm>
#include <cstdint>

#include "platform/Random.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "services/ServicesManager.h"
#include "services/SoundManager.h"
#include "tank/ItemController.h"
#include "tank/TankPoolManager.h"

namespace Drovane {

namespace {

void Play(SoundId id) {
    ServicesManager* services = ServicesManager::Instance();
    if (SoundManager* sound = services ? services->GetSoundManager() : nullptr) sound->PlaySound(id);
}

void SetObjectActive(const platform::ObjectRef& ref, bool active) {
    if (platform::GameObject* o = ref.Get()) o->SetActive(active);
}

}  // namespace

// One slot per item point is enough, because a set-up records each index at most once.
void WallController::OnCreated() { usedItemPoints_.reserve(itemPointTrans.size()); }

void WallController::OnSetup(const WallParams& wallParams) {
    const bool standing = !wallParams.IsEmptyWall();
    if (platform::BoxCollider* collider = wallCollider.Get()) collider->SetEnabled(standing);
    SetObjectActive(canvasTrans, standing);
    for (const platform::Ref<platform::Rigidbody>& brick : brickRigidbodies)
        if (platform::Rigidbody* body = brick.Get()) body->Owner().SetActive(standing);
    // An empty wall stops here: it places no items and leaves the health fields as they were.
    if (!standing) return;

    currentHealth = maxHealth = wallParams.WallHealthAmount();
    if (platform::UiImage* bar = healthSlider.Get())
        bar->SetFillAmount(static_cast<float>(currentHealth) / static_cast<float>(maxHealth));

    // Without item points there is nowhere to put anything, and a draw for a free point would never end.
    const int pointCount = static_cast<int>(itemPointTrans.size());
    std::vector<int>& used = usedItemPoints_;
    used.clear();
    // The magnet draws first, so coins cannot take its place. With 5 points and 5 coins, a magnet
    // leaves room for 4 coins.
    if (platform::Random::Value() <= wallParams.MagnetItemFrequency() && pointCount > 0)
        PlaceItem(ItemType::MAGNET, DrawFreeItemPoint(used));
    for (int i = 0; i < wallParams.CoinItemAmount(); ++i) {
        // Ends the coins once every point is taken, since another draw could not find a free one.
        if (static_cast<int>(used.size()) >= pointCount) break;
        PlaceItem(ItemType::COIN, DrawFreeItemPoint(used));
    }
}

// Draws again until the index is unused, so the caller must make sure a free point remains. With 3
// points and 0 and 2 taken, only 1 ends the loop.
int WallController::DrawFreeItemPoint(std::vector<int>& used) const {
    const int pointCount = static_cast<int>(itemPointTrans.size());
    int index = 0;
    do {
        index = platform::Random::Range(0, pointCount);
    } while (std::find(used.begin(), used.end(), index) != used.end());
    used.push_back(index);
    return index;
}

void WallController::PlaceItem(ItemType itemType, int pointIndex) const {
    TankPoolManager* pool = TankPoolManager::Instance();
    ItemController* item = pool ? pool->GetItemController(itemType) : nullptr;
    const platform::GameObject* point = itemPointTrans[static_cast<size_t>(pointIndex)].Get();
    // When the point is missing, the item stays switched off and so remains free in the pool. The
    // index still counts as taken.
    if (!item || !point) return;
    // Placed where the point is, not attached: the items stay when the bricks fly.
    item->transform().SetPosition(point->transform().Position());
    // Switching on marks the item as busy. Until then the pool could give the same instance to the
    // next request, so this must happen before another coin is placed.
    item->Owner().SetActive(true);
}

void WallController::TakeDamage(int damage) {
    // Keeps a destroyed wall from starting a second explosion, and guarantees that the clamp's
    // upper bound is not below 0.
    if (currentHealth < 1) return;
    const int left = static_cast<int>(static_cast<uint32_t>(currentHealth) - static_cast<uint32_t>(damage));
    // Bounded on both sides: at health 50, damage 80 gives -30 and ends at 0, while damage -10
    // gives 60 and stays at 50, so a hit cannot heal.
    currentHealth = std::clamp(left, 0, currentHealth);
    if (platform::UiImage* bar = healthSlider.Get())
        bar->SetFillAmount(static_cast<float>(currentHealth) / static_cast<float>(maxHealth));
    if (currentHealth != 0) {
        Play(SoundId::BulletExplode);
        return;
    }
    Play(SoundId::WallExplode);
    SetObjectActive(canvasTrans, false);
    // From here on the tank passes and later rays no longer see the wall.
    if (platform::BoxCollider* collider = wallCollider.Get()) collider->SetEnabled(false);
    // A routine is needed because the burst spans a physics step.
    StartRoutine(CRHandleExplosion());
}

platform::Routine WallController::CRHandleExplosion() {
    // Blown from the bottom brick that faces the tank, so the bricks fly away from it.
    glm::vec3 origin = transform().Position();
    platform::RaycastHit hit;
    for (const platform::ObjectRef& ref : bottomBrickTrans) {
        const platform::GameObject* brick = ref.Get();
        if (!brick) continue;
        const glm::vec3 from = brick->transform().Position();
        // The ray runs along negative z and sees only the player layers. The first brick in list
        // order with a hit sets the origin; with no hit, the wall's own position remains.
        if (platform::Physics::Raycast(from, glm::vec3(0.0f, 0.0f, -1.0f), kBrickFacingRayLength, playerLayerMask,
                                       hit)) {
            origin = from;
            break;
        }
    }
    for (const platform::Ref<platform::Rigidbody>& brick : brickRigidbodies)
        if (platform::Rigidbody* body = brick.Get()) body->SetKinematic(false);
    // Kinematic bodies ignore forces, so the released bricks get one physics step as dynamic
    // bodies before the blast.
    co_await platform::WaitPhysicsStep{};
    // Each brick is resolved again, because it may have gone during the wait.
    for (const platform::Ref<platform::Rigidbody>& brick : brickRigidbodies)
        if (platform::Rigidbody* body = brick.Get())
            body->AddExplosionForce(kExplosionForce, origin, kExplosionRadius, kExplosionUpwardModifier);
}

}  // namespace Drovane
