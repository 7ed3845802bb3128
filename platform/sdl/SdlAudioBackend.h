// The sound output on a real device, through SDL2_mixer (loaded when it opens): overlapping one-shots and one music
// channel.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/IAudioBackend.h"

struct Mix_Chunk;

namespace platform {

struct MixerLibrary;
class MusicFeed;

// Plays on the default sound device (44.1 kHz stereo), or silently when there is none while
// answering the music state exactly as a device would. Clips are converted once to the device's
// format and kept while the clip lives. Music whose samples are still being made starts from its
// beginning at the first Update after they arrive. A streamed looping track is made as it plays,
// through a MusicFeed read on the audio thread, so it is never held whole. The channels are summed in float and finished by an
// OutputMix (music ducked under effects, peaks limited), so the device never gets a clipped sample.
class SdlAudioBackend final : public IAudioBackend {
public:
    // Channels for one-shots; when all are busy the oldest one is cut.
    static constexpr int kEffectChannels = 16;

    // Opens the device; without one (or when it fails) prints one stderr line and stays silent.
    SdlAudioBackend();
    // Halts everything, frees the converted clips and closes the device.
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // True when a device was opened and sound is heard.
    bool HasDevice() const { return device_; }
    // Device format once opened (0 when silent).
    int DeviceRate() const { return rate_; }
    int DeviceChannels() const { return channels_; }

    // The backend contract.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) override;
    void PlayMusic(std::shared_ptr<const AudioClip> clip, bool loop) override;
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
    struct Converted {
        std::weak_ptr<const AudioClip> clip;
        const AudioClip* key = nullptr;
        std::vector<uint8_t> bytes;
        Mix_Chunk* chunk = nullptr;
    };

    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    void DropDeadClips();
    void FreeConverted(Converted& c);
    int EffectChannelToUse();
    void Start(int channel, Mix_Chunk* chunk, int loops, int volume);
    // Starts the music clip on its channel (its samples are here), held when the game paused it.
    void StartMusicChannel();
    // The chunk a streamed track's channel loops: silence the feed's samples replace.
    Mix_Chunk* SilentChunk();
    // Lets go of a streamed track's feed (its channel halted first).
    void DropFeed();
    void ApplyMusicVolume();
    void SetChannelGain(int channel, float gain);
    bool MusicRunning() const;

    const MixerLibrary* mix_ = nullptr;  // set while the mixer library is loaded

    struct Bus;

    bool device_ = false;
    int rate_ = 0;
    uint16_t format_ = 0;
    int channels_ = 0;
    std::vector<Converted> converted_;
    // What each channel plays (index 0 is the music), kept alive while it sounds.
    std::array<std::shared_ptr<const AudioClip>, kEffectChannels + 1> playing_{};

    std::shared_ptr<const AudioClip> musicClip_;
    bool musicLoop_ = false;
    bool musicRunning_ = false;
    bool musicPaused_ = false;
    bool musicWaiting_ = false;  // the clip's samples are still being made; Update starts it when they come
    bool musicMuted_ = false;
    float musicVolume_ = 1.0f;
    double musicLeft_ = 0.0;  // seconds of a one-time track still to play, counted while silent
    bool allPaused_ = false;
    // The float mix the channels are summed into on the audio thread (none when the device's format
    // is not 16-bit, which leaves the mixer's own saturating sum).
    std::unique_ptr<Bus> bus_;
    std::unique_ptr<MusicFeed> feed_;
    std::vector<uint8_t> silence_;
    Mix_Chunk* silentChunk_ = nullptr;
};

// The device backend for the window; never fails (without a device it plays silently).
std::unique_ptr<IAudioBackend> CreateSdlAudioBackend();

}  // namespace platform
