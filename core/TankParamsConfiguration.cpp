// Read-only access to a tank band's authored values.
#include "core/TankParamsConfiguration.h"

namespace Drovane {

int TankParamsConfiguration::MinLevel() const { return minLevel; }
// The bound is excluded so that bands can meet without overlap: a record with 1 and 5 serves
// levels 1 to 4, and the next one starts at 5.
int TankParamsConfiguration::MaxLevel() const { return maxLevel; }
int TankParamsConfiguration::TankMovementSpeed() const { return tankMovementSpeed; }
int TankParamsConfiguration::TankSteeringSpeed() const { return tankSteeringSpeed; }
int TankParamsConfiguration::PointToUpgradeSingleShot() const { return pointToUpgradeSingleShot; }
int TankParamsConfiguration::PointToUpgradeDoubleShot() const { return pointToUpgradeDoubleShot; }
int TankParamsConfiguration::PointToUpgradeTripleShot() const { return pointToUpgradeTripleShot; }
int TankParamsConfiguration::PointToUpgradeFireRate() const { return pointToUpgradeFireRate; }
int TankParamsConfiguration::PointToUpgradeFirePower() const { return pointToUpgradeFirePower; }
int TankParamsConfiguration::PointToUpgradeFireDistance() const { return pointToUpgradeFireDistance; }
// Returning a reference leaves the reference count alone, so it is valid only while this record
// lives; a caller that needs the mesh longer copies the shared_ptr, and checks for empty before
// use.
const std::shared_ptr<platform::Mesh>& TankParamsConfiguration::TankMesh() const { return tankMesh; }
const std::shared_ptr<platform::Texture>& TankParamsConfiguration::TankTexture() const { return tankTexture; }

}  // namespace Drovane
