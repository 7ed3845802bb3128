// What the tank drives and fires with, filled by the upgrade panel when it closes.
#pragma once

namespace Drovane {

// Run-time record: a new one holds 0 everywhere (ShotAmount 0 means no choice made yet).
class TankParams {
public:
    // Forward speed.
    int MovementSpeed() const;
    // Sets the forward speed.
    void SetMovementSpeed(int value);
    // Steering speed.
    int SteeringSpeed() const;
    // Sets the steering speed.
    void SetSteeringSpeed(int value);
    // Bullets per shot: 0 before a choice, then 1, 2 or 3.
    int ShotAmount() const;
    // Sets the bullets per shot.
    void SetShotAmount(int value);
    // Shots per second.
    int FireRate() const;
    // Sets the shots per second.
    void SetFireRate(int value);
    // Damage of one bullet.
    int FirePower() const;
    // Sets the damage of one bullet.
    void SetFirePower(int value);
    // World units a bullet flies.
    int FireDistance() const;
    // Sets the bullet flight distance.
    void SetFireDistance(int value);

private:
    int movementSpeed = 0;
    int steeringSpeed = 0;
    int shotAmount = 0;
    int fireRate = 0;
    int firePower = 0;
    int fireDistance = 0;
};

}  // namespace Drovane
