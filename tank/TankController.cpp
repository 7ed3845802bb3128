// The tank's drive, steering, wall and finish tests, volleys, drive-out and magnet-mode timer.
#include "tank/TankController.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/GameScreens.h"
#include "core/IngameManager.h"
#include "core/TankParamsConfiguration.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/UiScaler.h"
#include "player/PlayerController.h"
#include "presentation/EffectManager.h"
#include "tank/BulletController.h"
#include "tank/TankPoolManager.h"

namespace Drovane {

namespace {

constexpr glm::vec3 kStraightAhead{0.0f, 0.0f, 1.0f};

// A vector too short to have a direction becomes zero instead of being normalised.
glm::vec3 UnitOrZero(const glm::vec3& v) {
    const float len = glm::length(v);
    return len <= 0.00001f ? glm::vec3(0.0f) : v / len;
}

// The heading blended towards straight ahead by the share the steering speed gives this frame.
glm::vec3 Straightened(const glm::vec3& forward, float dt, float steeringSpeed) {
    const float t = std::clamp(dt * steeringSpeed, 0.0f, 1.0f);
    return forward + (kStraightAhead - forward) * t;
}

}  // namespace

void TankController::OnCreated() { RegisterInstance(this); }

void TankController::OnDestroyed() { UnregisterInstance(this); }

glm::vec3 TankController::PlayerPosition() const {
    const platform::GameObject* seat = playerPoint.Get();
    return seat ? seat->transform().Position() : transform().Position();
}

void TankController::OnSetup(const TankParams& tParams) {
    tankParams_ = tParams;
    isMoving_ = true;
    // The volleys' bullets are cloned now, while the panel closes, rather than one by one in the drive.
    if (TankPoolManager* pool = TankPoolManager::Instance()) pool->ReserveBullets(tParams.ShotAmount(), tParams.FireRate());
}

void TankController::UpdateTankModel() {
    IngameManager* ingame = IngameManager::Instance();
    const TankParamsConfiguration* config = ingame ? ingame->GetTankParamsConfiguration() : nullptr;
    platform::MeshRenderer* renderer = meshRenderer.Get();
    if (!config || !renderer) return;
    // Content may leave the model or its texture unnamed: the template's own stays then.
    if (config->TankMesh()) renderer->mesh = config->TankMesh();
    if (config->TankTexture() && renderer->SharedMaterial())
        renderer->SharedMaterial()->mainTexture = config->TankTexture();
}

float TankController::ModelHalfWidth() const {
    const platform::MeshRenderer* renderer = meshRenderer.Get();
    return renderer ? renderer->WorldBounds().Extents().x : 0.0f;
}

void TankController::ReadInput(float dt, float steeringSpeed) {
    const float pointerX = platform::UiScaler::PointerPosition().x / kPointerScale;
    if (platform::Input::PointerPressed()) {
        firstInput_ = glm::vec3(pointerX, 0.0f, 0.0f);
    } else if (platform::Input::PointerHeld()) {
        const glm::vec3 current(pointerX, 0.0f, 0.0f);
        steeringDir_ = current - firstInput_;
        firstInput_ = current;
    } else {
        // The last drag delta is kept: it still acts below, against this straightening.
        transform().SetForward(Straightened(transform().Forward(), dt, steeringSpeed));
    }
}

void TankController::OnUpdate() {
    if (!isMoving_) return;
    const float dt = platform::Time::DeltaTime();
    const float s = static_cast<float>(tankParams_.SteeringSpeed());
    const float m = static_cast<float>(tankParams_.MovementSpeed());

    ReadInput(dt, s);
    const glm::vec3 p = transform().Position();
    const glm::vec3 f = transform().Forward();
    glm::vec3 d = UnitOrZero(f + steeringDir_ * s * dt);

    const float h = ModelHalfWidth();
    const float left = -kRoadHalfWidth + h;
    const float right = kRoadHalfWidth - h;
    float x = p.x + f.x * m * dt;
    if (x < left)
        x = left;
    else if (x > right)
        x = right;
    // Steering outward at the edge straightens the tank instead of turning it further out.
    if ((x == left && d.x < 0.0f) || (x == right && d.x > 0.0f)) d = Straightened(f, dt, s);
    transform().SetForward(d);
    // The move uses the heading from before this frame's steering.
    transform().SetPosition({x, p.y + f.y * m * dt, p.z + f.z * m * dt});

    if (Overlaps(wallLayerMask)) Crash();
    // The finish test and the firing run in the frame of a crash too.
    if (Overlaps(finishLayerMask)) {
        isMoving_ = false;
        if (IngameManager* ingame = IngameManager::Instance()) ingame->CompletedLevel();
        StartRoutine(CRMoveAfterReachedFinishedLine());
    }
    Fire(dt);
}

bool TankController::Overlaps(platform::LayerMask mask) {
    const platform::MeshRenderer* renderer = meshRenderer.Get();
    const glm::vec3 centre = renderer ? renderer->transform().Position() : transform().Position();
    hits_.clear();
    return platform::Physics::OverlapBox(centre, kCollisionHalfExtents, transform().Rotation(), mask, hits_) > 0;
}

void TankController::Crash() {
    isMoving_ = false;
    if (platform::MeshRenderer* renderer = meshRenderer.Get()) renderer->SetEnabled(false);
    if (platform::BoxCollider* collider = meshCollider.Get()) collider->SetEnabled(false);
    if (PlayerController* player = PlayerController::Instance()) {
        player->PlayerDied();
        player->PlayerCrashed();
    }
    if (IngameManager* ingame = IngameManager::Instance()) ingame->GameOver();
    if (EffectManager* effects = EffectManager::Instance())
        effects->CreateTankExplodeEffect(transform().Position(), transform().Rotation());
}

void TankController::Fire(float dt) {
    rateOfFire_ += dt;
    // A rate of 0 gives an infinite threshold: no volley ever.
    if (rateOfFire_ < 1.0f / static_cast<float>(tankParams_.FireRate())) return;
    // Time past the threshold is dropped, so volleys fall on frame boundaries.
    rateOfFire_ = 0.0f;
    const platform::ParticleEffect* muzzle = muzzleFlashEffect.Get();
    const platform::Transform& aim = muzzle ? muzzle->transform() : transform();
    const glm::vec3 pos = aim.Position();
    const glm::vec3 forward = aim.Forward();
    const glm::vec3 spread = kSideBulletSpread * aim.Right();
    switch (tankParams_.ShotAmount()) {
        case 1: CreateBullet(pos, forward); break;
        case 2:
            CreateBullet(pos, forward + spread);
            CreateBullet(pos, forward - spread);
            break;
        case 3:
            CreateBullet(pos, forward);
            CreateBullet(pos, forward + spread);
            CreateBullet(pos, forward - spread);
            break;
        default: break;  // no shot count bought: the timer still runs and resets
    }
}

void TankController::CreateBullet(const glm::vec3& pos, const glm::vec3& forward) {
    TankPoolManager* pool = TankPoolManager::Instance();
    BulletController* bullet = pool ? pool->GetBulletController() : nullptr;
    if (!bullet) return;
    bullet->transform().SetPosition(pos);
    bullet->transform().SetForward(forward);
    bullet->Owner().SetActive(true);
    bullet->OnSetup(DataManager::CurrentFirePower(), DataManager::CurrentFireDistance());
}

platform::Routine TankController::CRMoveAfterReachedFinishedLine() {
    float remaining = kDriveOutTime;
    do {
        const float dt = platform::Time::DeltaTime();
        const float s = static_cast<float>(tankParams_.SteeringSpeed());
        const float m = static_cast<float>(tankParams_.MovementSpeed());
        transform().SetForward(Straightened(transform().Forward(), dt, s));
        transform().SetPosition(transform().Position() + transform().Forward() * m * dt);
        co_await platform::WaitFrame{};
        remaining -= platform::Time::DeltaTime();
    } while (remaining > 0.0f);
}

void TankController::ActiveMagnetMode() {
    if (isActiveMagnetMode_) return;
    isActiveMagnetMode_ = true;
    StartRoutine(CRCountDownMagnetMode());
}

platform::Routine TankController::CRCountDownMagnetMode() {
    PlayerController* player = PlayerController::Instance();
    const float max = static_cast<float>(player ? player->MagnetModeActiveTime() : 0);
    float left = max;
    if (GameScreens* screens = GameScreens::Find(Owner().GetEngine())) screens->UpdateMagnetModeActiveTime(max, max);
    if (left > 0.0f) {
        co_await platform::WaitFrame{};
        for (;;) {
            left -= platform::Time::DeltaTime();
            if (GameScreens* screens = GameScreens::Find(Owner().GetEngine()))
                screens->UpdateMagnetModeActiveTime(max, left);
            IngameManager* ingame = IngameManager::Instance();
            if (!ingame || ingame->GetIngameState() != IngameState::Ingame_Playing) break;
            if (left <= 0.0f) break;
            co_await platform::WaitFrame{};
        }
    }
    isActiveMagnetMode_ = false;
    if (GameScreens* screens = GameScreens::Find(Owner().GetEngine())) screens->DisableMagnetModePanel();
}

}  // namespace Drovane
