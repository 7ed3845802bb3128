// The window's sound output, opened on a worker thread so the first frame need not wait for the device.
#pragma once

#include <functional>
#include <future>
#include <memory>

#include "platform/audio/IAudioBackend.h"
#include "platform/audio/RecordingAudioBackend.h"

namespace kombrix {

// Until the device is open, a recording backend keeps the state it would have (one-shots asked for
// meanwhile are not heard). The device takes over at the first Update after it opened, on the
// caller's thread: it is told the music volume, mute and app pause, and any running music starts
// on it from the beginning (held at once when the game had paused it).
class AsyncAudioBackend final : public platform::IAudioBackend {
public:
    using Opener = std::function<std::unique_ptr<platform::IAudioBackend>()>;

    // Runs `open` on a worker thread; a null result keeps the recording backend for good.
    explicit AsyncAudioBackend(Opener open);
    // Waits for the worker, then closes the device.
    ~AsyncAudioBackend() override;
    AsyncAudioBackend(const AsyncAudioBackend&) = delete;
    AsyncAudioBackend& operator=(const AsyncAudioBackend&) = delete;

    // True once the device has taken over.
    bool DeviceReady() const { return device_ != nullptr; }
    // Blocks until the worker is done and hands over to the device (for tests and shutdown).
    void WaitForDevice();

    // The backend contract, sent to the device once it took over.
    void PlayOneShot(std::shared_ptr<const platform::AudioClip> clip, float volume) override;
    void PlayMusic(std::shared_ptr<const platform::AudioClip> clip, bool loop) override;
    void StopMusic() override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void SetMusicVolume(float volume) override;
    void SetMusicMuted(bool muted) override;
    bool MusicPlaying() const override;
    bool MusicPaused() const override;
    void PauseAll() override;
    void ResumeAll() override;
    void Update(float seconds) override;

private:
    platform::IAudioBackend& Current() { return device_ ? *device_ : static_cast<platform::IAudioBackend&>(standIn_); }
    const platform::IAudioBackend& Current() const {
        return device_ ? *device_ : static_cast<const platform::IAudioBackend&>(standIn_);
    }
    void TakeOver();

    std::future<std::unique_ptr<platform::IAudioBackend>> opening_;
    std::unique_ptr<platform::IAudioBackend> device_;
    platform::RecordingAudioBackend standIn_;
    std::shared_ptr<const platform::AudioClip> musicClip_;  // what the stand-in was last told to play
    bool musicLoop_ = false;
};

}  // namespace kombrix
