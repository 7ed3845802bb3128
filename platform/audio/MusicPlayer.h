// A component that plays looping music on the audio system's single music channel.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace platform {

// Music with its own volume and mute. There is one music channel: the player that last called
// Play owns it, and the other players' calls do nothing until they play again. Switching the
// owning player off stops the music.
class MusicPlayer final : public Behaviour<MusicPlayer> {
public:
    // The clip Play starts.
    std::shared_ptr<const AudioClip> clip;
    // Whether the clip repeats.
    bool loop = true;

    // Volume 0..1 (clamped); applied at once while this player owns the channel.
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    // Mute; applied at once while this player owns the channel.
    bool Mute() const { return mute_; }
    void SetMute(bool mute);

    // Starts the clip from the beginning on the music channel (nothing without a clip or while off).
    void Play();
    // Stops and rewinds.
    void Stop();
    // Holds the music where it is.
    void Pause();
    // Continues held music from where it was.
    void UnPause();
    // True while this player's music runs (not paused, stopped or finished).
    bool IsPlaying() const;
    // True while this player's music is held by Pause.
    bool IsPaused() const;
    // True while this player owns the music channel.
    bool OwnsChannel() const;

    // Switching the owning player off stops the music and frees the channel.
    void OnDisabled() override;

private:
    float volume_ = 1.0f;
    bool mute_ = false;
};

}  // namespace platform
