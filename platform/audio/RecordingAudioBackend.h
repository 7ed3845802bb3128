// The headless audio backend: plays nothing, records every call and keeps the state a device would.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/IAudioBackend.h"

namespace platform {

// One call the backend received.
struct AudioEvent {
    enum class Type {
        OneShot,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        MusicVolume,
        MusicMuted,
        PauseAll,
        ResumeAll
    };
    Type type;
    std::string clip;     // clip name (OneShot, PlayMusic; the music clip for the other music calls)
    float volume = 0.0f;  // OneShot and MusicVolume
    bool flag = false;    // loop (PlayMusic), muted (MusicMuted)
};

// Records calls in order and simulates playback time: one-shot voices end after their clip's
// duration, music advances (and loops or ends) while it runs, without waiting for samples still on
// their way (AudioClip::Later). The log keeps the latest kMaxEvents calls, so a long headless run
// cannot grow it without bound.
class RecordingAudioBackend final : public IAudioBackend {
public:
    static constexpr size_t kMaxEvents = 8192;

    // The backend contract, each call recorded.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) override;
    void PlayMusic(std::shared_ptr<const AudioClip> clip, bool loop) override;
    void StopMusic() override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void SetMusicVolume(float volume) override;
    void SetMusicMuted(bool muted) override;
    bool MusicPlaying() const override { return musicClip_ && musicRunning_ && !musicPaused_; }
    bool MusicPaused() const override { return musicClip_ && musicRunning_ && musicPaused_; }
    void PauseAll() override;
    void ResumeAll() override;
    void Update(float seconds) override;

    // Every call so far (the latest kMaxEvents), oldest first.
    const std::vector<AudioEvent>& Events() const { return events_; }
    // Forgets the log (state is kept).
    void ClearEvents() { events_.clear(); }
    // Calls dropped from the front of the log to keep it bounded.
    size_t DroppedEventCount() const { return dropped_; }
    // Number of logged calls of a type, for one clip name or (empty) any.
    size_t CountOf(AudioEvent::Type type, std::string_view clip = {}) const;

    // One-shots still sounding.
    size_t ActiveOneShotCount() const { return voices_.size(); }
    // The clip on the music channel (kept after it stops), or none.
    const AudioClip* MusicClip() const { return musicClip_.get(); }
    bool MusicLooping() const { return musicLoop_; }
    float MusicVolume() const { return musicVolume_; }
    bool MusicMuted() const { return musicMuted_; }
    // Seconds into the music clip.
    double MusicPosition() const { return musicPosition_; }
    // True between PauseAll and ResumeAll.
    bool AllPaused() const { return allPaused_; }

private:
    void Record(AudioEvent::Type type, float volume = 0.0f, bool flag = false, const AudioClip* clip = nullptr);

    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double remaining;
    };
    std::vector<AudioEvent> events_;
    size_t dropped_ = 0;
    std::vector<Voice> voices_;
    std::shared_ptr<const AudioClip> musicClip_;
    double musicPosition_ = 0.0;
    float musicVolume_ = 1.0f;
    bool musicLoop_ = false;
    bool musicRunning_ = false;
    bool musicPaused_ = false;
    bool musicMuted_ = false;
    bool allPaused_ = false;
};

}  // namespace platform
