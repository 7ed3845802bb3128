// The sound service: effect and music players, the stored switches, music fades and the game's clips.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/audio/OneShotPlayer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace Drovane {

// The game's effect clips, in the sound service's order (its clip table is indexed by these).
enum class SoundId {
    Button,
    CollectCoinItem,
    EnableMagnetMode,
    BulletExplode,
    WallExplode,
    PlayerJumped,
    PlayerFalled,
    PlayerExploded,
    PlayerBurned,
    PlayerFreezed,
    LevelCompleted,
    LevelFailed,
    Rewarded,
    Tick,
    Unlock,
};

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

    // How many effect clips the game has.
    static constexpr std::size_t kSoundCount = 15;
    static_assert(static_cast<std::size_t>(SoundId::Unlock) + 1 == kSoundCount, "one slot per SoundId");
    // The slots' names by SoundId; the scene content fills each slot with the clip of that name.
    static constexpr std::array<std::string_view, kSoundCount> kSoundNames = {
        "button",         "collectCoinItem", "enableMagnetMode", "bulletExplode", "wallExplode",
        "playerJumped",   "playerFalled",    "playerExploded",   "playerBurned",  "playerFreezed",
        "levelCompleted", "levelFailed",     "rewarded",         "tick",          "unlock"};

    // The effect clips by SoundId.
    std::array<std::shared_ptr<platform::AudioClip>, kSoundCount> clips;

    // One clip slot.
    std::shared_ptr<platform::AudioClip>& Clip(SoundId id) { return clips[static_cast<std::size_t>(id)]; }
    // One clip slot, read only.
    const std::shared_ptr<platform::AudioClip>& Clip(SoundId id) const { return clips[static_cast<std::size_t>(id)]; }

    // Read access to the clip slots by the moment they are played.
    const std::shared_ptr<platform::AudioClip>& Button() const { return Clip(SoundId::Button); }
    const std::shared_ptr<platform::AudioClip>& CollectCoinItem() const { return Clip(SoundId::CollectCoinItem); }
    const std::shared_ptr<platform::AudioClip>& EnableMagnetMode() const { return Clip(SoundId::EnableMagnetMode); }
    const std::shared_ptr<platform::AudioClip>& BulletExplode() const { return Clip(SoundId::BulletExplode); }
    const std::shared_ptr<platform::AudioClip>& WallExplode() const { return Clip(SoundId::WallExplode); }
    const std::shared_ptr<platform::AudioClip>& PlayerJumped() const { return Clip(SoundId::PlayerJumped); }
    const std::shared_ptr<platform::AudioClip>& PlayerFalled() const { return Clip(SoundId::PlayerFalled); }
    const std::shared_ptr<platform::AudioClip>& PlayerExploded() const { return Clip(SoundId::PlayerExploded); }
    const std::shared_ptr<platform::AudioClip>& PlayerBurned() const { return Clip(SoundId::PlayerBurned); }
    const std::shared_ptr<platform::AudioClip>& PlayerFreezed() const { return Clip(SoundId::PlayerFreezed); }
    const std::shared_ptr<platform::AudioClip>& LevelCompleted() const { return Clip(SoundId::LevelCompleted); }
    const std::shared_ptr<platform::AudioClip>& LevelFailed() const { return Clip(SoundId::LevelFailed); }
    const std::shared_ptr<platform::AudioClip>& Rewarded() const { return Clip(SoundId::Rewarded); }
    const std::shared_ptr<platform::AudioClip>& Tick() const { return Clip(SoundId::Tick); }
    const std::shared_ptr<platform::AudioClip>& Unlock() const { return Clip(SoundId::Unlock); }

    // True when the stored sound switch is 0.
    bool IsSoundOff() const;
    // True when the stored music switch is 0.
    bool IsMusicOff() const;
    // Plays a clip once on the effect player (muted when sound is off); a null clip plays nothing.
    void PlaySound(std::shared_ptr<const platform::AudioClip> clip);
    // Plays one slot's clip as PlaySound(clip) does.
    void PlaySound(SoundId id) { PlaySound(Clip(id)); }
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
