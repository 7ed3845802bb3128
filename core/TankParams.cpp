// Storage of the tank's driving and firing values.
#include "core/TankParams.h"

namespace Drovane {

int TankParams::MovementSpeed() const { return movementSpeed; }
void TankParams::SetMovementSpeed(int value) { movementSpeed = value; }
int TankParams::SteeringSpeed() const { return steeringSpeed; }
void TankParams::SetSteeringSpeed(int value) { steeringSpeed = value; }
int TankParams::ShotAmount() const { return shotAmount; }
// The value is stored unchecked, and storing 0 returns the record to its "no choice made yet"
// state.
void TankParams::SetShotAmount(int value) { shotAmount = value; }
// This is 0 until set, so code turning it into an interval must exclude 0 and divide in floating
// point: 1 / 4 in ints gives 0.
int TankParams::FireRate() const { return fireRate; }
void TankParams::SetFireRate(int value) { fireRate = value; }
int TankParams::FirePower() const { return firePower; }
void TankParams::SetFirePower(int value) { firePower = value; }
int TankParams::FireDistance() const { return fireDistance; }
void TankParams::SetFireDistance(int value) { fireDistance = value; }

}  // namespace Drovane
