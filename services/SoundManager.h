// The sound service: effect and music players, the stored switches, music fades and the game's clips.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/audio/OneShotPlayer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace Drovane {

// Lives on the services object. Every effect goes through PlaySound with one of the clip slots;
// a slot left empty plays nothing. Fades are never cancelled by later fades: when two overlap,
// the one that writes last in a frame decides that frame's volume.
class SoundManager : public platform::Behaviour<SoundManager> {
public:
    // The loudest the music ever gets; every fade-in ends here.
    static constexpr float kMaxMusicVolume = 0.3f;

    // Plays every effect as an overlapping one-shot.
    platform::Ref<platform::OneShotPlayer> soundSource;
    // Plays the level music, looping.
    platform::Ref<platform::MusicPlayer> musicSource;

    // The effect clips, by the moment they are played.
    std::shared_ptr<platform::AudioClip> button;
    std::shared_ptr<platform::AudioClip> collectCoinItem;
    std::shared_ptr<platform::AudioClip> enableMagnetMode;
    std::shared_ptr<platform::AudioClip> bulletExplode;
    std::shared_ptr<platform::AudioClip> wallExplode;
    std::shared_ptr<platform::AudioClip> playerJumped;
    std::shared_ptr<platform::AudioClip> playerFalled;
    std::shared_ptr<platform::AudioClip> playerExploded;
    std::shared_ptr<platform::AudioClip> playerBurned;
    std::shared_ptr<platform::AudioClip> playerFreezed;
    std::shared_ptr<platform::AudioClip> levelCompleted;
    std::shared_ptr<platform::AudioClip> levelFailed;
    std::shared_ptr<platform::AudioClip> rewarded;
    std::shared_ptr<platform::AudioClip> tick;
    std::shared_ptr<platform::AudioClip> unlock;

    // Read access to the clip slots.
    const std::shared_ptr<platform::AudioClip>& Button() const { return button; }
    const std::shared_ptr<platform::AudioClip>& CollectCoinItem() const { return collectCoinItem; }
    const std::shared_ptr<platform::AudioClip>& EnableMagnetMode() const { return enableMagnetMode; }
    const std::shared_ptr<platform::AudioClip>& BulletExplode() const { return bulletExplode; }
    const std::shared_ptr<platform::AudioClip>& WallExplode() const { return wallExplode; }
    const std::shared_ptr<platform::AudioClip>& PlayerJumped() const { return playerJumped; }
    const std::shared_ptr<platform::AudioClip>& PlayerFalled() const { return playerFalled; }
    const std::shared_ptr<platform::AudioClip>& PlayerExploded() const { return playerExploded; }
    const std::shared_ptr<platform::AudioClip>& PlayerBurned() const { return playerBurned; }
    const std::shared_ptr<platform::AudioClip>& PlayerFreezed() const { return playerFreezed; }
    const std::shared_ptr<platform::AudioClip>& LevelCompleted() const { return levelCompleted; }
    const std::shared_ptr<platform::AudioClip>& LevelFailed() const { return levelFailed; }
    const std::shared_ptr<platform::AudioClip>& Rewarded() const { return rewarded; }
    const std::shared_ptr<platform::AudioClip>& Tick() const { return tick; }
    const std::shared_ptr<platform::AudioClip>& Unlock() const { return unlock; }

    // True when the stored sound switch is 0.
    bool IsSoundOff() const;
    // True when the stored music switch is 0.
    bool IsMusicOff() const;
    // Plays a clip once on the effect player (muted when sound is off); a null clip plays nothing.
    void PlaySound(std::shared_ptr<const platform::AudioClip> clip);
    // Unless music is off: sets the clip, loops and starts it, and fades in over increaseVolumeTime.
    void PlayMusic(std::shared_ptr<const platform::AudioClip> clip, float increaseVolumeTime);
    // Fades the music out over decreaseVolumeTime, then stops it.
    void StopMusic(float decreaseVolumeTime);
    // Fades the music out over decreaseVolumeTime, then pauses it and restores the volume.
    void PauseMusic(float decreaseVolumeTime);
    // Continues paused music at volume 0 and fades in over increaseVolumeTime.
    void ResumeMusic(float increaseVolumeTime);
    // Flips the sound switch, stores it and mutes or unmutes the effect player.
    void ToggleSound();
    // Flips the music switch, stores it and mutes or unmutes the music player.
    void ToggleMusic();

    // Stores both switches as on when absent, then applies them to the players.
    void OnStarted() override;

private:
    platform::Routine CRIncreaseVolume(float increasingTime);
    platform::Routine CRDecreaseVolume(float decreasingTime);
    platform::Routine CRPauseMusic(float decreasingTime);
    platform::Routine CRResumeMusic(float increasingTime);
    // The shared fade-out: from startVolume down to 0 over decreasingTime.
    platform::Routine CRFadeOut(float decreasingTime, float startVolume);
    float MusicVolume() const;
};

}  // namespace Drovane
