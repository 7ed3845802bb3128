// Reads the character once per call; without a living character nothing is ever left behind.
#include "course/LeftBehind.h"

#include "player/PlayerController.h"

namespace Drovane {

bool IsLeftBehind(const platform::Transform& object) {
    const PlayerController* player = PlayerController::Instance();
    if (!player || player->GetPlayerState() != PlayerState::Player_Living) return false;
    return object.Position().z < player->transform().Position().z - kLeftBehindDistance;
}

}  // namespace Drovane
