// The tank's three upgrade levels for the current play: fire rate, fire power and fire distance.
#pragma once

namespace Drovane {

// Levels live in memory only and start again at 1 with every play-scene start; all arithmetic wraps
// like 32-bit game integers instead of overflowing.
class DataManager {
public:
    DataManager() = delete;

    static constexpr int InitialFireRate = 1;              // shots per second at level 1
    static constexpr int MaximumFireRate = 50;             // no rate upgrade once this is reached
    static constexpr int FireRateIncreaseAmount = 1;       // shots per second gained per level
    static constexpr int InitialFirePower = 1;             // damage per bullet at level 1
    static constexpr int MaximumFirePower = 50;            // no power upgrade once this is reached
    static constexpr int FirePowerIncreaseAmount = 1;      // damage gained per level
    static constexpr int InitialFireDistance = 13;         // bullet flight distance at level 1
    static constexpr int MaximumFireDistance = 160;        // no distance upgrade once this is reached
    static constexpr int FireDistanceIncreaseAmount = 3;   // distance gained per level

    // The fire-rate level (0 before the first reset).
    static int FireRateLevel() { return fireRateLevel; }
    // Sets the fire-rate level as given.
    static void SetFireRateLevel(int level) { fireRateLevel = level; }
    // The fire-power level (0 before the first reset).
    static int FirePowerLevel() { return firePowerLevel; }
    // Sets the fire-power level as given.
    static void SetFirePowerLevel(int level) { firePowerLevel = level; }
    // The fire-distance level (0 before the first reset).
    static int FireDistanceLevel() { return fireDistanceLevel; }
    // Sets the fire-distance level as given.
    static void SetFireDistanceLevel(int level) { fireDistanceLevel = level; }

    // Shots per second at the current level.
    static int CurrentFireRate();
    // Damage per bullet at the current level.
    static int CurrentFirePower();
    // Bullet flight distance in world units at the current level.
    static int CurrentFireDistance();

    // Raises the fire-rate level by one while the current rate is below its maximum.
    static void UpgradeFireRateLevel();
    // Raises the fire-power level by one while the current power is below its maximum.
    static void UpgradeFirePowerLevel();
    // Raises the fire-distance level by one while the current distance is below its maximum.
    static void UpgradeFireDistanceLevel();

    // Puts all three levels back to 1, as every play-scene start does.
    static void ResetDatas();

private:
    static int ValueAtLevel(int initial, int level, int increase);
    static void RaiseBelowCap(int& level, int current, int maximum);

    static inline int fireRateLevel = 0;
    static inline int firePowerLevel = 0;
    static inline int fireDistanceLevel = 0;
};

}  // namespace Drovane
