// Reads the character once per call; without a living character nothing is ever left behind.
#include "core/LeftBehind.h"

#include "core/Character.h"
#include "platform/scene/GameObject.h"

namespace Drovane {

bool IsLeftBehind(const platform::Transform& object) {
    const Character* player = Character::Find(object.Owner().GetEngine());
    if (!player || player->GetPlayerState() != PlayerState::Player_Living) return false;
    return object.Position().z < player->transform().Position().z - kLeftBehindDistance;
}

}  // namespace Drovane
