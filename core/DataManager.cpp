// Upgrade-level arithmetic of the tank: starting values, steps and caps.
#include "core/DataManager.h"

#include <cstdint>

#include "platform/scene/Engine.h"

namespace Drovane {

DataManager::UpgradeLevels& DataManager::Levels() {
    return platform::Engine::Current().Instances().Value<UpgradeLevels>();
}

// Game integers wrap on overflow; unsigned arithmetic gives exactly that without undefined behaviour,
// and the conversion back to int is modular since C++20.
int DataManager::CurrentValue(UpgradeStat stat) {
    const StatRule& rule = Rule(stat);
    const uint32_t steps = static_cast<uint32_t>(Level(stat)) - 1u;
    return static_cast<int>(static_cast<uint32_t>(rule.initial) + steps * static_cast<uint32_t>(rule.increase));
}

void DataManager::Upgrade(UpgradeStat stat) {
    int& level = Levels().levels[StatIndex(stat)];
    if (CurrentValue(stat) < Rule(stat).maximum) level = static_cast<int>(static_cast<uint32_t>(level) + 1u);
}

void DataManager::ResetDatas() { Levels().levels.fill(1); }

}  // namespace Drovane
