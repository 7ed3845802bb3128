// The long-lived services as the in-game manager uses them: coins, the rewarded video, music, level sounds, the board.
#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

namespace platform {
class AudioClip;
}

namespace Drovane {

// Implemented by the services registry (content links the two); each call does nothing when its
// service is missing.
class LevelServices : public platform::Component {
public:
    // The services registry of `engine`'s app, or nullptr.
    static LevelServices* Find(platform::Engine& engine) { return engine.Instances().Find<LevelServices>(); }

    // The level's collected coins start again at 0.
    virtual void ResetCollectedCoins() = 0;
    // True when the advertising policy has a rewarded video ready.
    virtual bool IsRewardedVideoAdReady() const = 0;
    // Starts `clip` as the level's music, faded in over `fade` seconds.
    virtual void PlayMusic(const std::shared_ptr<platform::AudioClip>& clip, float fade) = 0;
    // Resumes paused music over `fade` seconds.
    virtual void ResumeMusic(float fade) = 0;
    // Pauses the music over `fade` seconds.
    virtual void PauseMusic(float fade) = 0;
    // Stops the music over `fade` seconds, then plays the level-failed or level-completed sound.
    virtual void EndLevelMusic(float fade, bool completed) = 0;
    // Sends the stored name and level to the online leaderboard; nothing waits for it.
    virtual void SetPlayerLeaderboardData() = 0;
};

}  // namespace Drovane
