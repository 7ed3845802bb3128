// Storage of the character's per-level plan.
#include "core/PlayerParams.h"

namespace Drovane {

int PlayerParams::PlayerJumpingPoints() const { return playerJumpingPoints; }
void PlayerParams::SetPlayerJumpingPoints(int value) { playerJumpingPoints = value; }

}  // namespace Drovane
