// A level configuration for benchmarks: a course long enough that the character bounces for the whole run.
#pragma once

#include "core/LevelConfiguration.h"

namespace kxbench {

// Centred tiles with boosters and traps, no obstacles and no gaps, so nobody needs to steer.
inline Drovane::LevelConfiguration EndlessLevel() {
    Drovane::LevelConfiguration c;
    c.minLevel = 1;
    c.maxLevel = 1000000;
    c.minPlatformAmount = c.maxPlatformAmount = 100000;
    c.minHorizontalDeviation = 0;
    c.maxHorizontalDeviation = 1;
    c.minGroundAmountPerPlatform = 3;
    c.maxGroundAmountPerPlatform = 4;
    c.disableGroundFrequency = 0.0f;
    Drovane::BoosterConfiguration booster;
    booster.boosterType = Drovane::X2_POINT;
    booster.frequency = 0.3f;
    Drovane::TrapConfiguration trap;
    trap.trapType = Drovane::DEVIDE_POINT_BY_2;
    trap.frequency = 0.3f;
    c.listBoosterConfiguration = {booster};
    c.listTrapConfiguration = {trap};
    return c;
}

// The endless course with every platform alike: three centred tiles carrying points, nothing else,
// so any two stretches of it draw the same amount.
inline Drovane::LevelConfiguration UniformLevel() {
    Drovane::LevelConfiguration c = EndlessLevel();
    c.minGroundAmountPerPlatform = c.maxGroundAmountPerPlatform = 3;
    c.listBoosterConfiguration.clear();
    c.listTrapConfiguration.clear();
    return c;
}

}  // namespace kxbench
