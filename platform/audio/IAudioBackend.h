// What the game's audio needs from a sound device: overlapping one-shots and one music channel.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"

namespace platform {

// A sound output. One-shots overlap freely; music is a single channel. A null clip is ignored.
// No device is never an error: a backend without one plays silently.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    // Plays a clip once at volume 0..1, over whatever already plays.
    virtual void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) = 0;
    // Starts a clip on the music channel from its beginning, replacing what played there.
    virtual void PlayMusic(std::shared_ptr<const AudioClip> clip, bool loop) = 0;
    // Stops the music and rewinds it.
    virtual void StopMusic() = 0;
    // Holds the music where it is.
    virtual void PauseMusic() = 0;
    // Continues paused music from where it was held.
    virtual void ResumeMusic() = 0;
    // Music volume 0..1 (clamped).
    virtual void SetMusicVolume(float volume) = 0;
    // Silences the music without stopping it.
    virtual void SetMusicMuted(bool muted) = 0;
    // True while music runs (started, neither stopped, finished nor paused by the game).
    virtual bool MusicPlaying() const = 0;
    // True while the music is paused by the game.
    virtual bool MusicPaused() const = 0;
    // The app went to the background: everything holds; ResumeAll continues it. Independent of
    // the game's own music pause.
    virtual void PauseAll() = 0;
    virtual void ResumeAll() = 0;
    // Real time passed (backends without their own clock advance playback here).
    virtual void Update(float /*seconds*/) {}
};

}  // namespace platform
