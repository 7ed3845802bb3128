// Reads the character once per call; without a living character nothing is ever left behind.
#include "core/LeftBehind.h"

#include "core/Character.h"

namespace Drovane {

bool IsLeftBehind(const platform::Transform& object) {
    const Character* player = Character::Find();
    if (!player || player->GetPlayerState() != PlayerState::Player_Living) return false;
    return object.Position().z < player->transform().Position().z - kLeftBehindDistance;
}

}  // namespace Drovane
