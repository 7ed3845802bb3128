// The recording backend's log and simulated playback.
#include "platform/audio/RecordingAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Logs each accepted call and keeps a model of playback that only Update moves forward. Calls set
// flags, positions and voices, then Update subtracts time from the voices and advances the music.
// An app pause has its own flag beside the music pause, so ending one leaves the other in force. A
// log entry without a clip of its own takes the name of the current music clip, and a full log of
// 8192 entries drops its oldest 4096.
void RecordingAudioBackend::Record(AudioEvent::Type type, float volume, bool flag, const AudioClip* clip) {
    if (events_.size() >= kMaxEvents) {
        // Drop the older half at once: amortised O(1) per call, and the recent history stays.
        const size_t drop = kMaxEvents / 2;
        events_.erase(events_.begin(), events_.begin() + static_cast<long>(drop));
        dropped_ += drop;
    }
    const AudioClip* named = clip ? clip : musicClip_.get();
    events_.push_back({type, named ? named->Name() : std::string(), volume, flag});
}

void RecordingAudioBackend::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) {
    if (!clip) return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    Record(AudioEvent::Type::OneShot, volume, false, clip.get());
    // Duration waits for a clip whose samples are still being made. The length is read before the
    // clip is moved into the voice, and an empty clip is logged without becoming a voice.
    const double length = clip->Duration();
    if (length > 0.0) voices_.push_back({std::move(clip), length});
}

void RecordingAudioBackend::PlayMusic(std::shared_ptr<const AudioClip> clip, bool loop) {
    if (!clip) return;
    musicClip_ = std::move(clip);
    musicLoop_ = loop;
    musicPosition_ = 0.0;
    musicRunning_ = true;
    musicPaused_ = false;
    // Record takes the name from musicClip_, so the new clip has to be in place by now.
    Record(AudioEvent::Type::PlayMusic, 0.0f, loop);
}

void RecordingAudioBackend::StopMusic() {
    musicRunning_ = false;
    musicPaused_ = false;
    musicPosition_ = 0.0;
    Record(AudioEvent::Type::StopMusic);
}

void RecordingAudioBackend::PauseMusic() {
    // Stopped music cannot become paused, yet the call is logged either way.
    if (musicRunning_) musicPaused_ = true;
    Record(AudioEvent::Type::PauseMusic);
}

void RecordingAudioBackend::ResumeMusic() {
    musicPaused_ = false;
    Record(AudioEvent::Type::ResumeMusic);
}

void RecordingAudioBackend::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Record(AudioEvent::Type::MusicVolume, musicVolume_);
}

void RecordingAudioBackend::SetMusicMuted(bool muted) {
    musicMuted_ = muted;
    Record(AudioEvent::Type::MusicMuted, 0.0f, muted);
}

void RecordingAudioBackend::PauseAll() {
    allPaused_ = true;
    Record(AudioEvent::Type::PauseAll);
}

void RecordingAudioBackend::ResumeAll() {
    allPaused_ = false;
    Record(AudioEvent::Type::ResumeAll);
}

void RecordingAudioBackend::Update(float seconds) {
    // An app pause freezes voices and music alike, and time never runs backwards.
    if (allPaused_ || seconds <= 0.0f) return;
    for (Voice& v : voices_) v.remaining -= seconds;
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.remaining <= 0.0; }),
                  voices_.end());
    if (MusicPlaying()) {
        musicPosition_ += seconds;
        // A track still being made is not waited for: its loop or end is applied once it has come
        // (it is made long before its first loop ends).
        if (!musicClip_->Ready()) return;
        const double length = musicClip_->Duration();
        // An empty clip stays at position 0 and keeps running, looped or not; this also keeps a
        // zero length away from fmod.
        if (length <= 0.0) {
            musicPosition_ = 0.0;
        } else if (musicPosition_ >= length) {
            if (musicLoop_) {
                // The remainder carries over even when one long step spans several loops: position
                // 4.5 in a 2 s clip becomes 0.5.
                musicPosition_ = std::fmod(musicPosition_, length);
            } else {
                musicRunning_ = false;
                musicPosition_ = 0.0;
            }
        }
    }
}

size_t RecordingAudioBackend::CountOf(AudioEvent::Type type, std::string_view clip) const {
    size_t n = 0;
    for (const AudioEvent& e : events_)
        if (e.type == type && (clip.empty() || e.clip == clip)) ++n;
    return n;
}

}  // namespace platform
