// Item spin, pick-up by touch, the left-behind clean-up and the magnet's pull on coins.
#include "tank/ItemController.h"

#include <vector>

#include <glm/glm.hpp>

#include "core/IngameManager.h"
#include "core/LeftBehind.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "player/PlayerController.h"
#include "presentation/EffectManager.h"
#include "services/CoinManager.h"
#include "services/ServicesManager.h"
#include "services/SoundManager.h"
#include "tank/TankController.h"

namespace Drovane {

namespace {

// Resolves the service on each call; without a services object or a sound manager the effect is
// skipped.
void Play(SoundId id) {
    ServicesManager* services = ServicesManager::Instance();
    if (SoundManager* sound = services ? services->GetSoundManager() : nullptr) sound->PlaySound(id);
}

// The length check keeps a near-zero vector from being divided by its own length, so a coin
// already at the character's position gets no direction and stays put that frame.
glm::vec3 UnitOrZero(const glm::vec3& v) {
    const float len = glm::length(v);
    return len <= 0.00001f ? glm::vec3(0.0f) : v / len;
}

// A missing in-game manager counts as not playing, which ends a coin's flight in CRMoveToPlayer.
bool LevelIsPlaying() {
    const IngameManager* ingame = IngameManager::Instance();
    return ingame && ingame->GetIngameState() == IngameState::Ingame_Playing;
}

// Magnet mode on and the character within reach, measured in the ground plane at the item's height.
bool IsPulled(const glm::vec3& itemPos) {
    const TankController* tank = TankController::Instance();
    const PlayerController* player = PlayerController::Instance();
    if (!tank || !player || !tank->IsActiveMagnetMode()) return false;
    glm::vec3 target = player->transform().Position();
    // Height is dropped from the test: with the character at (30, 5, 40) and a coin at (0, 1, 0),
    // the distance is 50, just within reach.
    target.y = itemPos.y;
    const float d = glm::distance(target, itemPos);
    return d > 0.0f && d <= ItemController::kAttractionRadius;
}

}  // namespace

void ItemController::OnCreated() { hits_.reserve(4); }

void ItemController::OnStarted() {
    rotatingSpeed = platform::Random::Range(minRotatingSpeed, maxRotatingSpeed);
    // Only coins get the routine; a magnet has to be touched where it is.
    if (itemType == ItemType::COIN) StartRoutine(CRMoveToPlayer());
}

void ItemController::OnUpdate() {
    // Scaled by frame time, so 300 degrees per second turns the item 6 degrees in a 0.02 s frame.
    transform().Rotate(glm::vec3(0.0f, rotatingSpeed * platform::Time::DeltaTime(), 0.0f));
    if (TouchesPlayer()) {
        Collect();
        // Collect has already switched the object off, so the left-behind test is skipped.
        return;
    }
    if (IsLeftBehind(transform())) Owner().SetActive(false);
}

bool ItemController::TouchesPlayer() const {
    const platform::MeshRenderer* model = meshRenderer.Get();
    // Without a model there is no box to test, so the item can't be picked up by touch.
    if (!model) return false;
    const platform::Bounds bounds = model->WorldBounds();
    return platform::Physics::OverlapBox(bounds.Center(), bounds.Extents(), transform().Rotation(), playerLayerMask,
                                         hits_) > 0;
}

void ItemController::Collect() {
    const platform::MeshRenderer* model = meshRenderer.Get();
    // Centres the burst on the visible model, falling back to the item's own position.
    const glm::vec3 center = model ? model->WorldBounds().Center() : transform().Position();
    EffectManager* effects = EffectManager::Instance();
    if (itemType == ItemType::MAGNET) {
        Play(SoundId::EnableMagnetMode);
        if (effects) effects->CreateCollectMagnetItemEffect(center);
        if (TankController* tank = TankController::Instance()) tank->ActiveMagnetMode();
    } else {
        Play(SoundId::CollectCoinItem);
        ServicesManager* services = ServicesManager::Instance();
        if (CoinManager* coins = services ? services->GetCoinManager() : nullptr) coins->AddCollectedCoins(1);
        if (effects) effects->CreateCollectCoinItemEffect(center);
    }
    // Detached first, so the item no longer hangs under its former parent once it is off.
    transform().SetParent(nullptr);
    Owner().SetActive(false);
}

// Waits without a time limit for IsPulled, then homes in on the character; the pick-up itself is
// left to OnUpdate's touch test.
platform::Routine ItemController::CRMoveToPlayer() {
    co_await platform::WaitFrame{};
    while (!IsPulled(transform().Position())) co_await platform::WaitFrame{};
    // Once pulled, a coin keeps flying after magnet mode ends, until it is collected or play stops.
    while (LevelIsPlaying()) {
        const PlayerController* player = PlayerController::Instance();
        if (!player) break;
        // Aimed afresh each frame at the character's full position, height included, unlike the
        // flat reach test.
        const glm::vec3 direction = UnitOrZero(player->transform().Position() - transform().Position());
        // At 100 units per second a 0.02 s frame moves the coin 2 units.
        transform().SetPosition(transform().Position() + direction * kAttractionSpeed * platform::Time::DeltaTime());
        co_await platform::WaitFrame{};
    }
}

}  // namespace Drovane
