// The physics layers of the game's content.
#pragma once

#include "platform/physics/LayerMask.h"

namespace Drovane::Layers {

inline constexpr int kDefault = 0;
inline constexpr int kGround = 8;    // ground tiles: the character's ground test
inline constexpr int kObstacle = 9;  // spikes, fire, ice, saw blades: the character's obstacle test
inline constexpr int kPlayer = 10;   // the character's own collider

}  // namespace Drovane::Layers
