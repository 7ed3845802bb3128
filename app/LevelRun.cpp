// Reading the level's outcome from the game's own state, the way a screen would.
#include "app/LevelRun.h"

#include "core/IngameManager.h"
#include "core/PlayerPrefsKeys.h"
#include "platform/store/PlayerPrefs.h"
#include "player/PlayerController.h"

namespace kombrix {

using Drovane::IngameManager;
using Drovane::IngameState;
using Drovane::PlayerController;

void LevelRun::Prepare(int level) {
    if (level > 0) platform::PlayerPrefs::SetInt(Drovane::PlayerPrefsKeys::PPK_SAVED_LEVEL, level);
}

bool LevelRun::Finished() {
    IngameManager* ingame = IngameManager::Instance();
    PlayerController* player = PlayerController::Instance();
    // Without both objects nothing is updated, and the level, points and outcome of the previous
    // call stand.
    if (!ingame || !player) return false;
    level_ = ingame->CurrentLevel();
    points_ = player->CurrentPoint();
    // The landing is tested before the death, so a character that reached the last platform counts
    // as having completed the course even if it has died since.
    if (player->LandedOnLastPlatform()) {
        outcome_ = "completed the course";
        return true;
    }
    // Both signs are required: a death without the game-over state keeps the level going.
    if (ingame->GetIngameState() == IngameState::Ingame_GameOver &&
        player->GetPlayerState() == Drovane::PlayerState::Player_Died) {
        outcome_ = "failed";
        return true;
    }
    return false;
}

}  // namespace kombrix
