// One landing tile of a platform: its pickup, its bounce and what landing on it does to the points.
#pragma once

#include <cstddef>
#include <memory>

#include "core/BoosterConfiguration.h"
#include "core/ObstacleConfiguration.h"
#include "core/TrapConfiguration.h"
#include "course/BoosterController.h"
#include "course/PointController.h"
#include "course/TrapController.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace platform {
class Transform;
}  // namespace platform

namespace Drovane {

// A pooled tile. Its collider sits on the same object, so the pool finds it from a ground hit.
class GroundController : public platform::Behaviour<GroundController> {
public:
    // Seconds of each half of the landing bounce.
    static constexpr float kBouncingTime = 0.15f;
    // How far the tile sinks when landed on.
    static constexpr float kBouncingDepth = 0.5f;

    // The tile's renderer; its shared material is the platform's.
    platform::Ref<platform::MeshRenderer> meshRenderer;
    // The attached pickups, at most one of them set; cleared when the tile is left behind.
    platform::Ref<PointController> pointController;
    platform::Ref<BoosterController> boosterController;
    platform::Ref<TrapController> trapController;

    // The tile's renderer, or nullptr.
    platform::MeshRenderer* MeshRenderer() const { return meshRenderer.Get(); }
    // True for a tile of an empty platform: no point pickup, no change of points.
    bool IsEmptyGround() const { return isEmptyGround_; }
    // Marks the tile as one of an empty platform (set before each create call).
    void SetIsEmptyGround(bool value) { isEmptyGround_ = value; }
    // True for a tile of the last platform.
    bool IsLastGround() const { return isLastGround_; }
    // Marks the tile as one of the last platform (set before each create call).
    void SetIsLastGround(bool value) { isLastGround_ = value; }

    // Stands an obstacle of the entry's kind on the tile (not attached).
    void CreateObstacle(const ObstacleConfiguration& obstacleConfig);
    // Attaches a booster pickup of the entry's kind.
    void CreateBooster(const BoosterConfiguration& boosterConfig);
    // Attaches a trap pickup of the entry's kind.
    void CreateTrap(const TrapConfiguration& trapConfig);
    // Attaches a point pickup worth `pointAmount`; does nothing on an empty tile.
    void CreatePoint(int pointAmount);
    // The character landed here: square fade, bounce, then the pickup's effect on the points.
    void OnPlayerJumped();
    // Sets the renderer's shared material.
    void SetMaterial(std::shared_ptr<platform::Material> material);
    // Sinks 0.5 over 0.15 s and springs back over 0.15 s, ending exactly at the start height.
    platform::Routine CRBounce();
    // Makes room under the tile for its pickup and its landing square while the tile is cloned.
    void OnCreated() override;
    // A pickup and the landing square.
    static constexpr size_t kAttachedAtOnce = 2;
    // Once left behind: detaches the pickups (they leave by their own rule), then switches off.
    void OnUpdate() override;

private:
    // Takes the pickup's place on the tile: at its position, facing +z, attached.
    void AttachPickup(platform::Transform& pickup);

    bool isEmptyGround_ = false;
    bool isLastGround_ = false;
};

}  // namespace Drovane
