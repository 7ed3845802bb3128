// The tank's three upgrade levels for the current play: fire rate, fire power and fire distance.
#pragma once

#include <array>
#include <cstddef>

namespace Drovane {

// The three stats the upgrade panel sells, in the panel's order; indexes DataManager's table.
enum class UpgradeStat { FireRate, FirePower, FireDistance };

// A stat's position in tables indexed by UpgradeStat.
constexpr std::size_t StatIndex(UpgradeStat stat) { return static_cast<std::size_t>(stat); }

// Levels live in memory only, kept by the current engine (one per app), and start again at 1 with
// every play-scene start; all arithmetic wraps like 32-bit game integers instead of overflowing.
class DataManager {
public:
    DataManager() = delete;

    // One stat's value at level 1, its gain per level, and the value from which it rises no more.
    struct StatRule {
        int initial;
        int increase;
        int maximum;
    };
    // Every stat in UpgradeStat order.
    static constexpr std::array<UpgradeStat, 3> kStats = {UpgradeStat::FireRate, UpgradeStat::FirePower,
                                                          UpgradeStat::FireDistance};
    // The rules of the three stats, indexed by UpgradeStat.
    static constexpr std::array<StatRule, kStats.size()> kRules = {{
        {1, 1, 50},    // fire rate: shots per second
        {1, 1, 50},    // fire power: damage per bullet
        {13, 3, 160},  // fire distance: world units a bullet flies
    }};
    // The rule of one stat.
    static constexpr const StatRule& Rule(UpgradeStat stat) { return kRules[StatIndex(stat)]; }

    // The table's values under their own names: shots per second, damage per bullet and flight distance
    // at level 1, the gain per level, and the value from which no upgrade applies.
    static constexpr int InitialFireRate = kRules[StatIndex(UpgradeStat::FireRate)].initial;
    static constexpr int MaximumFireRate = kRules[StatIndex(UpgradeStat::FireRate)].maximum;
    static constexpr int FireRateIncreaseAmount = kRules[StatIndex(UpgradeStat::FireRate)].increase;
    static constexpr int InitialFirePower = kRules[StatIndex(UpgradeStat::FirePower)].initial;
    static constexpr int MaximumFirePower = kRules[StatIndex(UpgradeStat::FirePower)].maximum;
    static constexpr int FirePowerIncreaseAmount = kRules[StatIndex(UpgradeStat::FirePower)].increase;
    static constexpr int InitialFireDistance = kRules[StatIndex(UpgradeStat::FireDistance)].initial;
    static constexpr int MaximumFireDistance = kRules[StatIndex(UpgradeStat::FireDistance)].maximum;
    static constexpr int FireDistanceIncreaseAmount = kRules[StatIndex(UpgradeStat::FireDistance)].increase;

    // One stat's level (0 before the first reset).
    static int Level(UpgradeStat stat) { return Levels().levels[StatIndex(stat)]; }
    // Sets one stat's level as given.
    static void SetLevel(UpgradeStat stat, int level) { Levels().levels[StatIndex(stat)] = level; }
    // One stat's value at its current level.
    static int CurrentValue(UpgradeStat stat);
    // Raises one stat's level by one while its current value is below its maximum.
    static void Upgrade(UpgradeStat stat);

    // The fire-rate level (0 before the first reset).
    static int FireRateLevel() { return Level(UpgradeStat::FireRate); }
    // Sets the fire-rate level as given.
    static void SetFireRateLevel(int level) { SetLevel(UpgradeStat::FireRate, level); }
    // The fire-power level (0 before the first reset).
    static int FirePowerLevel() { return Level(UpgradeStat::FirePower); }
    // Sets the fire-power level as given.
    static void SetFirePowerLevel(int level) { SetLevel(UpgradeStat::FirePower, level); }
    // The fire-distance level (0 before the first reset).
    static int FireDistanceLevel() { return Level(UpgradeStat::FireDistance); }
    // Sets the fire-distance level as given.
    static void SetFireDistanceLevel(int level) { SetLevel(UpgradeStat::FireDistance, level); }

    // Shots per second at the current level.
    static int CurrentFireRate() { return CurrentValue(UpgradeStat::FireRate); }
    // Damage per bullet at the current level.
    static int CurrentFirePower() { return CurrentValue(UpgradeStat::FirePower); }
    // Bullet flight distance in world units at the current level.
    static int CurrentFireDistance() { return CurrentValue(UpgradeStat::FireDistance); }

    // Raises the fire-rate level by one while the current rate is below its maximum.
    static void UpgradeFireRateLevel() { Upgrade(UpgradeStat::FireRate); }
    // Raises the fire-power level by one while the current power is below its maximum.
    static void UpgradeFirePowerLevel() { Upgrade(UpgradeStat::FirePower); }
    // Raises the fire-distance level by one while the current distance is below its maximum.
    static void UpgradeFireDistanceLevel() { Upgrade(UpgradeStat::FireDistance); }

    // Puts all three levels back to 1, as every play-scene start does.
    static void ResetDatas();

    // The three levels as an engine keeps them (0 until the first reset), indexed by UpgradeStat.
    struct UpgradeLevels {
        std::array<int, kStats.size()> levels{};
    };

private:
    // The current engine's levels.
    static UpgradeLevels& Levels();
};

}  // namespace Drovane
