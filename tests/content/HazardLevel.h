// A level for looking at hazards and pickups: wide, straight rows where every kind turns up often.
#pragma once

#include "tests/play/PlaySceneFixture.h"

namespace kxplay {

// Three or four tiles a row, no gaps, each of the four hazards at `share` a row, a booster and a trap on many rows.
inline Drovane::LevelConfiguration HazardLevel(int platforms = 40, float share = 0.2f) {
    Drovane::LevelConfiguration c = PlainLevel(platforms);
    c.minGroundAmountPerPlatform = 3;
    c.maxGroundAmountPerPlatform = 5;
    c.listObstacleConfiguration.clear();
    for (Drovane::ObstacleType type :
         {Drovane::SPIKE_OBSTACLE, Drovane::FIRE_OBSTACLE, Drovane::ICE_OBSTACLE, Drovane::SAW_OBSTACLE}) {
        Drovane::ObstacleConfiguration o;
        o.obstacleType = type;
        o.frequency = share;
        c.listObstacleConfiguration.push_back(o);
    }
    Drovane::BoosterConfiguration booster;
    booster.boosterType = Drovane::X3_POINT;
    booster.frequency = 0.3f;
    Drovane::TrapConfiguration trap;
    trap.trapType = Drovane::DEVIDE_POINT_BY_2;
    trap.frequency = 0.3f;
    c.listBoosterConfiguration = {booster};
    c.listTrapConfiguration = {trap};
    return c;
}

}  // namespace kxplay
