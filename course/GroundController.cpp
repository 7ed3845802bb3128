// Tile behaviour: pickups are attached while the tile is in use and let go when it is left behind.
#include "course/GroundController.h"

#include <algorithm>
#include <cstdint>

#include "core/Character.h"
#include "core/LeftBehind.h"
#include "core/Utilities.h"
#include "course/PoolManager.h"
#include "platform/Time.h"
#include "presentation/EffectManager.h"

namespace Drovane {

namespace {

// Fills a pooled tile and plays out a landing on it. The create calls take a piece from the pool
// and place it; landing reads the attached pickup and changes the character's points; the update
// lets the pickups go and switches the tile off once it is left behind. The three pickup handles
// are the state these steps share. The empty flag has to be set before CreatePoint, which reads it
// at once.
const glm::quat kFacingForward{1.0f, 0.0f, 0.0f, 0.0f};

// Game integers wrap like 32-bit two's complement; signed overflow is not allowed to be undefined here.
int WrappingAdd(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }

// Detaches the pickup (keeping its world pose) and forgets it.
template <class T>
void LetGo(platform::Ref<T>& pickup) {
    if (T* p = pickup.Get()) p->transform().SetParent(nullptr, true);
    pickup.Reset();
}

}  // namespace

void GroundController::AttachPickup(platform::Transform& pickup) {
    // The world pose is set first and then kept while parenting, so a rotated tile does not turn
    // the pickup.
    pickup.SetPositionAndRotation(transform().Position(), kFacingForward);
    pickup.SetParent(&transform(), true);
    pickup.Owner().SetActive(true);
}

void GroundController::CreateObstacle(const ObstacleConfiguration& obstacleConfig) {
    PoolManager* pool = PoolManager::Instance();
    ObstacleController* obstacle = pool ? pool->GetObstacleController(obstacleConfig.obstacleType) : nullptr;
    if (!obstacle) return;
    // Position comes before OnSetup because the fire and ice set-ups add 0.01 to wherever the
    // obstacle stands; their frame loops also test the active flag, so it is switched on first
    // too.
    obstacle->transform().SetPosition(transform().Position());
    obstacle->Owner().SetActive(true);
    obstacle->OnSetup();
}

void GroundController::CreateBooster(const BoosterConfiguration& boosterConfig) {
    PoolManager* pool = PoolManager::Instance();
    BoosterController* booster = pool ? pool->GetBoosterController() : nullptr;
    if (!booster) return;
    boosterController = booster;
    AttachPickup(booster->transform());
    // Runs after attaching, since the booster's lift of 0.02 is added to its local position, which
    // is relative to the tile.
    booster->OnSetup(boosterConfig.boosterType);
}

void GroundController::CreateTrap(const TrapConfiguration& trapConfig) {
    PoolManager* pool = PoolManager::Instance();
    TrapController* trap = pool ? pool->GetTrapController() : nullptr;
    if (!trap) return;
    trapController = trap;
    AttachPickup(trap->transform());
    trap->OnSetup(trapConfig.trapType);
}

void GroundController::CreatePoint(int pointAmount) {
    if (isEmptyGround_) return;
    PoolManager* pool = PoolManager::Instance();
    PointController* point = pool ? pool->GetPointController() : nullptr;
    if (!point) return;
    pointController = point;
    AttachPickup(point->transform());
    point->OnSetup(pointAmount);
}

void GroundController::OnPlayerJumped() {
    if (EffectManager* effects = EffectManager::Instance())
        effects->CreateSquarefadeEffect(transform().Position(), &transform());
    StartRoutine(CRBounce());
    // An empty tile still fades and bounces; only the points and the floating score are skipped.
    if (isEmptyGround_) return;
    Character* player = Character::Find(Owner().GetEngine());
    if (!player) return;
    const int current = player->CurrentPoint();
    if (const BoosterController* booster = boosterController.Get()) {
        if (const int factor = BoosterController::BoosterFactor(booster->GetBoosterType()))
            player->SetCurrentPoint(Utilities::MultiplyPoint(current, factor));
    } else if (const TrapController* trap = trapController.Get()) {
        switch (trap->GetTrapType()) {
            case DEVIDE_POINT_BY_2: player->SetCurrentPoint(Utilities::DevidePoint(current, 2)); break;
            case DEVIDE_POINT_BY_3: player->SetCurrentPoint(Utilities::DevidePoint(current, 3)); break;
            case DEVIDE_POINT_BY_4: player->SetCurrentPoint(Utilities::DevidePoint(current, 4)); break;
            case DEVIDE_POINT_BY_5: player->SetCurrentPoint(Utilities::DevidePoint(current, 5)); break;
            case REVERSE_POINT: player->SetCurrentPoint(Utilities::ReversePoint(current)); break;
            default: break;
        }
    } else if (const PointController* point = pointController.Get()) {
        // The sum wraps: 2147483647 plus 1 gives -2147483648.
        player->SetCurrentPoint(WrappingAdd(current, point->PointAmount()));
    }
    // `current` still holds the points from before the landing, so the effect gets both the old
    // and the new value. It is created even when the pickup changed nothing.
    if (EffectManager* effects = EffectManager::Instance())
        effects->CreateFloatingScore(transform().Position() + glm::vec3(0.0f, 1.2f, 0.0f), current,
                                     player->CurrentPoint());
}

void GroundController::SetMaterial(std::shared_ptr<platform::Material> material) {
    if (platform::MeshRenderer* renderer = meshRenderer.Get()) renderer->SetSharedMaterial(std::move(material));
}

platform::Routine GroundController::CRBounce() {
    const float y0 = transform().Position().y;
    const float y1 = y0 - kBouncingDepth;
    // Writes only the height and rereads x and z each time, so a sideways move made during the
    // bounce is kept.
    auto setHeight = [this](float y) {
        glm::vec3 p = transform().Position();
        p.y = y;
        transform().SetPosition(p);
    };
    float t = 0.0f;
    while (t < kBouncingTime) {
        t += platform::Time::DeltaTime();
        // Halfway, at t = 0.075, the tile is 0.25 down. The clamp stops a long last frame from
        // pushing it deeper than kBouncingDepth.
        setHeight(y0 + (y1 - y0) * std::clamp(t / kBouncingTime, 0.0f, 1.0f));
        co_await platform::WaitFrame{};
    }
    t = 0.0f;
    while (t < kBouncingTime) {
        t += platform::Time::DeltaTime();
        setHeight(y1 + (y0 - y1) * std::clamp(t / kBouncingTime, 0.0f, 1.0f));
        co_await platform::WaitFrame{};
    }
}

// Counted on top of the children the tile already has: with 1 child, room for 3 is reserved.
void GroundController::OnCreated() { transform().ReserveChildren(transform().ChildCount() + kAttachedAtOnce); }

void GroundController::OnUpdate() {
    if (!IsLeftBehind(transform())) return;
    // The pickups stay visible until their own rule switches them off, a frame later at most.
    LetGo(pointController);
    LetGo(boosterController);
    LetGo(trapController);
    // Comes after the pickups are detached: one still parented would vanish with the tile while
    // its own flag stayed on, and the shared pool rule goes by that flag, so it would not count as
    // free.
    Owner().SetActive(false);
}

}  // namespace Drovane
