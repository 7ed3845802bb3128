// Upgrade-level arithmetic of the tank: starting values, steps and caps.
#include "core/DataManager.h"

#include <cstdint>

namespace Drovane {

// Game integers wrap on overflow; unsigned arithmetic gives exactly that without undefined behaviour,
// and the conversion back to int is modular since C++20.
int DataManager::ValueAtLevel(int initial, int level, int increase) {
    const uint32_t steps = static_cast<uint32_t>(level) - 1u;
    return static_cast<int>(static_cast<uint32_t>(initial) + steps * static_cast<uint32_t>(increase));
}

void DataManager::RaiseBelowCap(int& level, int current, int maximum) {
    if (current < maximum) level = static_cast<int>(static_cast<uint32_t>(level) + 1u);
}

int DataManager::CurrentFireRate() {
    return ValueAtLevel(InitialFireRate, fireRateLevel, FireRateIncreaseAmount);
}

int DataManager::CurrentFirePower() {
    return ValueAtLevel(InitialFirePower, firePowerLevel, FirePowerIncreaseAmount);
}

int DataManager::CurrentFireDistance() {
    return ValueAtLevel(InitialFireDistance, fireDistanceLevel, FireDistanceIncreaseAmount);
}

void DataManager::UpgradeFireRateLevel() {
    RaiseBelowCap(fireRateLevel, CurrentFireRate(), MaximumFireRate);
}

void DataManager::UpgradeFirePowerLevel() {
    RaiseBelowCap(firePowerLevel, CurrentFirePower(), MaximumFirePower);
}

void DataManager::UpgradeFireDistanceLevel() {
    RaiseBelowCap(fireDistanceLevel, CurrentFireDistance(), MaximumFireDistance);
}

void DataManager::ResetDatas() {
    fireRateLevel = 1;
    firePowerLevel = 1;
    fireDistanceLevel = 1;
}

}  // namespace Drovane
