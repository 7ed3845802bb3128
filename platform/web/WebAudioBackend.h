// Sound output in the page: Emscripten's OpenAL on Web Audio, unlocked by the first touch or click.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/audio/IAudioBackend.h"

namespace platform {

// Sixteen one-shot sources and one music source over one OpenAL context. Browsers hold audio until
// the person first touches, clicks or types on the page, so the context is resumed then. Clips are
// converted to 16-bit buffers once and kept while the clip lives. Every instance shares the page's one
// context and has sources of its own. Without a context it plays silently.
class WebAudioBackend final : public IAudioBackend {
public:
    static constexpr int kEffectSources = 16;

    // Opens the default device and its context.
    WebAudioBackend();
    ~WebAudioBackend() override;
    WebAudioBackend(const WebAudioBackend&) = delete;
    WebAudioBackend& operator=(const WebAudioBackend&) = delete;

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
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        const AudioClip* key = nullptr;
        unsigned id = 0;
    };

    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    bool MusicRunning() const;
    void ApplyMusicVolume();

    bool context_ = false;  // the page's context is open
    std::array<unsigned, kEffectSources> effects_{};
    std::array<std::shared_ptr<const AudioClip>, kEffectSources> effectClips_;
    unsigned music_ = 0;
    std::vector<Buffer> buffers_;
    std::shared_ptr<const AudioClip> musicClip_;
    bool musicLoop_ = false;
    bool musicRunning_ = false;
    bool musicPaused_ = false;
    bool musicMuted_ = false;
    float musicVolume_ = 1.0f;
    bool allPaused_ = false;
    int nextEffect_ = 0;
};

}  // namespace platform
