// A level for looking at hazards and pickups: wide, straight rows where every kind turns up often.
#pragma once

#include "tests/play/PlaySceneFixture.h"

namespace kxplay {

// Three or four tiles a row, no gaps, each of the four hazards at `share` a row, boosters and traps on many rows.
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
    // Pickups of every width of label, from "X2 Point" to "Reverse Point".
    c.listBoosterConfiguration.clear();
    for (Drovane::BoosterType type : {Drovane::X2_POINT, Drovane::X6_POINT})
        c.listBoosterConfiguration.push_back({type, 0.15f});
    c.listTrapConfiguration.clear();
    for (Drovane::TrapType type : {Drovane::DEVIDE_POINT_BY_2, Drovane::REVERSE_POINT})
        c.listTrapConfiguration.push_back({type, 0.15f});
    return c;
}

}  // namespace kxplay
