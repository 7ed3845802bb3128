// The physics layers of the game's content.
#pragma once

#include "platform/physics/LayerMask.h"

namespace Drovane::Layers {

inline constexpr int kDefault = 0;
inline constexpr int kGround = 8;    // ground tiles: the character's ground test
inline constexpr int kObstacle = 9;  // spikes, fire, ice, saw blades: the character's obstacle test
inline constexpr int kPlayer = 10;   // the character's own collider
inline constexpr int kTank = 11;     // the tank's model: what items and walls look for
inline constexpr int kWall = 12;     // standing walls: the tank's crash test and the bullets' rays
inline constexpr int kFinish = 13;   // the finish line
inline constexpr int kBrick = 14;    // loose bricks of a destroyed wall
inline constexpr int kRoad = 15;     // the tank's road: loose bricks land on it; no query looks for it

}  // namespace Drovane::Layers
