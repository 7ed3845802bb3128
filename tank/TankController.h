// The tank of the second phase: drives on its own, is steered by dragging, fires volleys and ends the level.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "core/TankParams.h"
#include "core/TankSection.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Singleton.h"

namespace platform {
class BoxCollider;
class MeshRenderer;
class ParticleEffect;
}  // namespace platform

namespace Drovane {

// The one tank of the play scene (scene singleton). Idle until the upgrade panel hands it its
// TankParams; then drives, steers, tests for walls and the finish and fires, every frame.
// Implements TankSection, through which the in-game manager places it and the character sits in it.
class TankController : public platform::Behaviour<TankController, TankSection>,
                       public platform::SceneSingleton<TankController> {
public:
    // Half-extents of the box that finds walls and the finish line around the model.
    static constexpr glm::vec3 kCollisionHalfExtents{1.75f, 1.0f, 2.5f};
    // The road's half width: the tank's x stays within [-kRoadHalfWidth + h, kRoadHalfWidth - h].
    static constexpr float kRoadHalfWidth = 7.0f;
    // Canvas units (1080 across a portrait window) per steering unit of the pointer; window pixels
    // would make the same drag steer twice as hard on a window twice as wide.
    static constexpr float kPointerScale = 100.0f;
    // How far the side bullets of a volley lean along the muzzle's right axis.
    static constexpr float kSideBulletSpread = 0.1f;
    // Seconds the tank rolls on after crossing the finish line.
    static constexpr float kDriveOutTime = 10.0f;

    // --- Authored fields ---
    platform::ObjectRef playerPoint;                     // the seat the character jumps to and rides on
    platform::Ref<platform::MeshRenderer> meshRenderer;  // the visible model; its mesh slot takes the level's tank mesh
    platform::Ref<platform::BoxCollider> meshCollider;   // switched off when the tank explodes
    platform::Ref<platform::ParticleEffect> muzzleFlashEffect;  // the muzzle: bullets start here, along its axes
    platform::LayerMask wallLayerMask;                          // layers whose colliders are walls
    platform::LayerMask finishLayerMask;                        // layers whose colliders are the finish line

    // World position of the seat point.
    glm::vec3 PlayerPosition() const override;
    // True while magnet mode runs (items fly to the tank).
    bool IsActiveMagnetMode() const { return isActiveMagnetMode_; }
    // True while the tank drives, steers, tests and fires.
    bool IsMoving() const { return isMoving_; }
    // The stats the tank drives and fires with (all zero before OnSetup).
    const TankParams& GetTankParams() const { return tankParams_; }
    // Steering delta of the last held-pointer frame, in hundreds of canvas units.
    const glm::vec3& SteeringDir() const { return steeringDir_; }

    // Keeps the upgrade panel's stats and starts driving; called once per level when the panel closes.
    void OnSetup(const TankParams& tParams);
    // Dresses the model with the current level's tank mesh and texture (empty ones are left alone).
    void UpdateTankModel() override;
    // Starts magnet mode unless it already runs (a second magnet neither restarts nor lengthens it).
    void ActiveMagnetMode();

    // Registers as the scene's tank.
    void OnCreated() override;
    // Clears Instance if it is this one.
    void OnDestroyed() override;
    // Drive, steering, wall and finish tests and fire, in that order, while moving.
    void OnUpdate() override;

private:
    void ReadInput(float dt, float steeringSpeed);
    bool Overlaps(platform::LayerMask mask);
    void Crash();
    void Fire(float dt);
    void CreateBullet(const glm::vec3& pos, const glm::vec3& forward);
    float ModelHalfWidth() const;
    platform::Routine CRMoveAfterReachedFinishedLine();
    platform::Routine CRCountDownMagnetMode();

    bool isActiveMagnetMode_ = false;
    TankParams tankParams_;  // a copy: the panel does not change its record after handing it over
    glm::vec3 firstInput_{0.0f};
    glm::vec3 steeringDir_{0.0f};
    float rateOfFire_ = 0.0f;
    bool isMoving_ = false;
    std::vector<platform::BoxCollider*> hits_;  // reused query results
};

}  // namespace Drovane
