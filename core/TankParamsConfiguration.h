// The level designer's record for the tank of one band of levels: speeds, model and upgrade prices.
#pragma once

#include <memory>

namespace platform {
class Mesh;
class Texture;
}  // namespace platform

namespace Drovane {

// Authored data, read only at run time; serves levels in [minLevel, maxLevel). With the defaults it
// serves none. Fields are public so the data loader can fill them; game code reads the getters.
class TankParamsConfiguration {
public:
    int minLevel = 1;                                // first level served
    int maxLevel = 1;                                // first level no longer served
    int tankMovementSpeed = 15;                      // forward speed of the tank
    int tankSteeringSpeed = 15;                      // steering speed of the tank
    int pointToUpgradeSingleShot = 5;                // price of the single-shot choice, in points
    int pointToUpgradeDoubleShot = 15;               // price of the double-shot choice
    int pointToUpgradeTripleShot = 30;               // price of the triple-shot choice
    int pointToUpgradeFireRate = 5;                  // price of one fire-rate step
    int pointToUpgradeFirePower = 15;                // price of one fire-power step
    int pointToUpgradeFireDistance = 10;             // price of one fire-distance step
    std::shared_ptr<platform::Mesh> tankMesh;        // the tank model for these levels; may be empty
    std::shared_ptr<platform::Texture> tankTexture;  // main texture of the tank's material; may be empty

    // First level this record serves.
    int MinLevel() const;
    // First level this record no longer serves.
    int MaxLevel() const;
    // The tank's forward speed.
    int TankMovementSpeed() const;
    // The tank's steering speed.
    int TankSteeringSpeed() const;
    // Points the single-shot choice costs.
    int PointToUpgradeSingleShot() const;
    // Points the double-shot choice costs.
    int PointToUpgradeDoubleShot() const;
    // Points the triple-shot choice costs.
    int PointToUpgradeTripleShot() const;
    // Points one fire-rate step costs.
    int PointToUpgradeFireRate() const;
    // Points one fire-power step costs.
    int PointToUpgradeFirePower() const;
    // Points one fire-distance step costs.
    int PointToUpgradeFireDistance() const;
    // The tank model, or empty.
    const std::shared_ptr<platform::Mesh>& TankMesh() const;
    // The tank's main texture, or empty.
    const std::shared_ptr<platform::Texture>& TankTexture() const;
};

}  // namespace Drovane
