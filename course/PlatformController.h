// One platform of the course: turns a plan into a row of tiles and owns the row's colour.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "core/BoosterConfiguration.h"
#include "core/ObstacleConfiguration.h"
#include "core/PlatformParams.h"
#include "core/TrapConfiguration.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace Drovane {

class GroundController;

// A pooled platform. Its tiles are independent pooled objects that share its one material.
class PlatformController : public platform::Behaviour<PlatformController> {
public:
    // Units between neighbouring tile slots.
    static constexpr float kSlotSpacing = 4.0f;
    // Seconds a colour change takes once its delay has passed.
    static constexpr float kChangingColorTime = 0.2f;

    // The platform's own material, shared by its tiles; kept across trips through the pool.
    std::shared_ptr<platform::Material> material;

    // The platform's material (none before its first placement).
    const std::shared_ptr<platform::Material>& Material() const { return material; }
    // Gives the platform its material.
    void SetMaterial(std::shared_ptr<platform::Material> value) { material = std::move(value); }

    // Lays out the row: shift, slots, gap, obstacle, booster, trap, then point tiles, drawing in that order.
    void OnSetup(const PlatformParams& platformParams);
    // Number of tile slots of a plan: its GroundAmount, with values below 1 counting as 1.
    static int SlotCount(int groundAmount);
    // Slot `index` around `centre`: 0 centre, 1 left 4, 2 right 4, 3 left 8, 4 right 8 …
    static glm::vec3 SlotPosition(const glm::vec3& centre, int index);
    // The frequency choice: one draw in [0, max(sum, 1)], then a walk over the list; nullptr for none.
    static const ObstacleConfiguration* GetObstacleConfiguration(
        const std::vector<ObstacleConfiguration>& obstacleConfigs);
    // The same choice over the booster candidates.
    static const BoosterConfiguration* GetBoosterConfiguration(const std::vector<BoosterConfiguration>& boosterConfigs);
    // The same choice over the trap candidates.
    static const TrapConfiguration* GetTrapConfiguration(const std::vector<TrapConfiguration>& trapConfigs);
    // Sets the material's colour at once.
    void SetColor(const glm::vec4& color);
    // Starts CRChangeColor on this platform.
    void ChangeColor(const glm::vec4& newColor, float delay);
    // Waits `delay` s, then fades the material's colour to newColor over 0.2 s.
    platform::Routine CRChangeColor(glm::vec4 newColor, float delay);
    // Once left behind: switches off, then asks the in-game manager for the next platform.
    void OnUpdate() override;

private:
    GroundController* PlaceTile(const glm::vec3& slot, const PlatformParams& platformParams);
};

}  // namespace Drovane
