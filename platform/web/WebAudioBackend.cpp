// OpenAL sources and buffers for the game's one-shots and music, on the browser's Web Audio.
#include "platform/web/WebAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

// Chromium lets audio start only on a gesture that counts as one (touchend, click, a key), not on
// touchstart, so each such gesture resumes a context the browser still holds.
// clang-format off
EM_JS(void, kombrix_resume_audio_on_gesture, (), {
    var resume = function() {
        for (var id in AL.contexts) {
            var c = AL.contexts[id];
            if (c && c.audioCtx && c.audioCtx.state === "suspended") c.audioCtx.resume();
        }
    };
    ["touchend", "mouseup", "click", "keydown"].forEach(function(name) {
        document.addEventListener(name, resume, true);
    });
});
// clang-format on

namespace platform {

namespace {

// Effects leave room for the music under them, as on the desktop.
constexpr float kEffectHeadroom = 0.55f;

// The page's one OpenAL context, opened by the first backend and kept for the page's life: browsers
// allow only a few audio contexts, and every level's engine gets a backend of its own.
bool SharedContext() {
    static const bool open = [] {
        ALCdevice* device = alcOpenDevice(nullptr);
        ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
        if (!context) {
            std::fprintf(stderr, "kombrix: this browser offers no Web Audio; the game plays silently\n");
            if (device) alcCloseDevice(device);
            return false;
        }
        alcMakeContextCurrent(context);
        kombrix_resume_audio_on_gesture();
        return true;
    }();
    return open;
}

ALint State(unsigned source) {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

}  // namespace

WebAudioBackend::WebAudioBackend() {
    if (!SharedContext()) return;
    context_ = true;
    alGenSources(kEffectSources, effects_.data());
    alGenSources(1, &music_);
}

WebAudioBackend::~WebAudioBackend() {
    if (!context_) return;
    // One at a time: this OpenAL's alSourceStopv misreads its array.
    for (const unsigned s : effects_) alSourceStop(s);
    alSourceStop(music_);
    alDeleteSources(kEffectSources, effects_.data());
    alDeleteSources(1, &music_);
    for (const Buffer& b : buffers_) alDeleteBuffers(1, &b.id);
}

unsigned WebAudioBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    // A dead clip's address can come back for a new one, so the key alone is not enough.
    for (const Buffer& b : buffers_)
        if (b.key == clip.get() && !b.clip.expired()) return b.id;
    std::erase_if(buffers_, [](const Buffer& b) {
        if (!b.clip.expired()) return false;
        alDeleteBuffers(1, &b.id);
        return true;
    });
    const int channels = clip->Channels();
    if ((channels != 1 && channels != 2) || clip->SampleRate() <= 0) return 0;
    std::vector<int16_t> pcm;
    if (clip->SampleFormat() == AudioClip::Format::Int16) {
        pcm = clip->WholeInt16();
    } else {
        pcm.reserve(clip->FloatSamples().size());
        for (const float s : clip->FloatSamples())
            pcm.push_back(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)));
    }
    if (pcm.empty()) return 0;
    Buffer entry{clip, clip.get(), 0};
    alGenBuffers(1, &entry.id);
    alBufferData(entry.id, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->SampleRate());
    buffers_.push_back(entry);
    return entry.id;
}

void WebAudioBackend::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) {
    if (!clip || !context_) return;
    const unsigned buffer = BufferFor(clip);
    if (buffer == 0) return;
    // A free source, else the one started longest ago.
    int slot = -1;
    for (int i = 0; i < kEffectSources && slot < 0; ++i)
        if (const ALint s = State(effects_[static_cast<size_t>(i)]); s != AL_PLAYING && s != AL_PAUSED) slot = i;
    if (slot < 0) slot = nextEffect_;
    nextEffect_ = (slot + 1) % kEffectSources;
    const unsigned source = effects_[static_cast<size_t>(slot)];
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f) * kEffectHeadroom);
    alSourcePlay(source);
    if (allPaused_) alSourcePause(source);
    effectClips_[static_cast<size_t>(slot)] = std::move(clip);
}

void WebAudioBackend::PlayMusic(std::shared_ptr<const AudioClip> clip, bool loop) {
    if (!clip) return;
    musicClip_ = std::move(clip);
    musicLoop_ = loop;
    musicRunning_ = true;
    musicPaused_ = false;
    if (!context_) return;
    alSourceStop(music_);
    const unsigned buffer = BufferFor(musicClip_);
    if (buffer == 0) return;
    alSourcei(music_, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(music_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    ApplyMusicVolume();
    alSourcePlay(music_);
    if (allPaused_) alSourcePause(music_);
}

void WebAudioBackend::StopMusic() {
    musicRunning_ = false;
    musicPaused_ = false;
    if (context_) alSourceStop(music_);
}

void WebAudioBackend::PauseMusic() {
    if (!MusicRunning()) return;
    musicPaused_ = true;
    if (context_) alSourcePause(music_);
}

void WebAudioBackend::ResumeMusic() {
    const bool wasPaused = musicPaused_;
    musicPaused_ = false;
    if (context_ && wasPaused && !allPaused_) alSourcePlay(music_);
}

void WebAudioBackend::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyMusicVolume();
}

void WebAudioBackend::SetMusicMuted(bool muted) {
    musicMuted_ = muted;
    ApplyMusicVolume();
}

void WebAudioBackend::ApplyMusicVolume() {
    if (context_) alSourcef(music_, AL_GAIN, musicMuted_ ? 0.0f : musicVolume_);
}

bool WebAudioBackend::MusicRunning() const {
    if (!musicClip_ || !musicRunning_) return false;
    if (!context_) return musicLoop_;
    const ALint state = State(music_);
    return musicLoop_ || state == AL_PLAYING || state == AL_PAUSED;
}

bool WebAudioBackend::MusicPlaying() const { return MusicRunning() && !musicPaused_; }

bool WebAudioBackend::MusicPaused() const { return MusicRunning() && musicPaused_; }

void WebAudioBackend::PauseAll() {
    if (allPaused_) return;
    allPaused_ = true;
    if (!context_) return;
    for (const unsigned s : effects_)
        if (State(s) == AL_PLAYING) alSourcePause(s);
    if (State(music_) == AL_PLAYING) alSourcePause(music_);
}

void WebAudioBackend::ResumeAll() {
    if (!allPaused_) return;
    allPaused_ = false;
    if (!context_) return;
    for (const unsigned s : effects_)
        if (State(s) == AL_PAUSED) alSourcePlay(s);
    // Music the game itself paused stays paused underneath.
    if (!musicPaused_ && State(music_) == AL_PAUSED) alSourcePlay(music_);
}

void WebAudioBackend::Update(float) {
    if (musicRunning_ && !MusicRunning()) musicRunning_ = false;
    if (!context_) return;
    for (size_t i = 0; i < effectClips_.size(); ++i)
        if (effectClips_[i] && State(effects_[i]) == AL_STOPPED) effectClips_[i].reset();
}

}  // namespace platform
