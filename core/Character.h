// The character as the folders below the player read and change it: state, points and arc record.
#pragma once

#include "core/GameEnums.h"
#include "core/PlayerParams.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

namespace Drovane {

// Base of the player's controller. The course, the camera and the in-game manager poll the
// character through it every frame, so they never name the player folder.
class Character : public platform::Component {
public:
    // The character of `engine`'s scene (content links the player's controller here), or nullptr.
    static Character* Find(platform::Engine& engine) { return engine.Instances().Find<Character>(); }

    // The level's point score.
    int CurrentPoint() const { return currentPoint_; }
    void SetCurrentPoint(int points) { currentPoint_ = points; }
    // Current state.
    PlayerState GetPlayerState() const { return playerState_; }
    // Stores the level's arc point count holder (given at scene start).
    void SetPlayerParams(const PlayerParams& params) {
        playerParams_ = params;
        hasPlayerParams_ = true;
    }
    // The level's arc point count holder, or nullptr before the in-game manager gave one.
    const PlayerParams* GetPlayerParams() const { return hasPlayerParams_ ? &playerParams_ : nullptr; }

protected:
    int currentPoint_ = 0;
    PlayerState playerState_ = PlayerState::Player_Prepare;
    PlayerParams playerParams_;
    bool hasPlayerParams_ = false;
};

}  // namespace Drovane
