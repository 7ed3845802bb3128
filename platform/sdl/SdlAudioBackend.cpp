// SDL2_mixer playback: clip conversion and caching, channel choice, the float mix, music state and app pause.
#include "platform/sdl/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/audio/MusicFeed.h"
#include "platform/audio/OutputMix.h"
#include "platform/sdl/MixerLibrary.h"
#include "platform/sdl/SdlAudioDrivers.h"

namespace platform {
namespace {

constexpr int kMusicChannel = 0;  // reserved, so Mix_PlayChannel(-1) never lands on it
constexpr int kEffectGroup = 1;
constexpr int kRequestedRate = 44100;
constexpr int kBufferFrames = 1024;

int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Every level of a run makes its own backend: a machine without sound is told once, not per level.
void SayNoDevice(const char* what, const char* why) {
    static std::atomic<bool> said{false};
    if (!said.exchange(true)) std::fprintf(stderr, "kombrix: %s (%s); playing silently\n", what, why);
}

}  // namespace

// The mixer's own sum saturates at every channel it adds, so each channel's samples are taken off it
// here (it goes on to add silence) and summed in float: channel 0 into the music bus, the rest into
// the effects bus. After the last channel the post-mix hook hands both buses to the OutputMix.
// Everything here runs on the audio thread, under the mixer's lock; the gains come from the game's
// thread through atomics.
struct SdlAudioBackend::Bus {
    Bus(int rate, int deviceChannels) : mix(rate, deviceChannels) {
        Reserve(static_cast<size_t>(2 * kBufferFrames * deviceChannels));
    }

    void Reserve(size_t samples) {
        if (music.size() >= samples) return;
        music.resize(samples, 0.0f);
        effects.resize(samples, 0.0f);
    }

    // A channel's block: added to its bus at the channel's gain, ramped from the last block's gain
    // so a volume change never steps.
    static void Capture(int channel, void* stream, int len, void* self) {
        Bus& bus = *static_cast<Bus*>(self);
        const auto ch = static_cast<size_t>(channel);
        if (ch >= bus.gain.size() || len <= 0) return;
        auto* samples = static_cast<int16_t*>(stream);
        const size_t n = static_cast<size_t>(len) / sizeof(int16_t);
        // A streamed track's channel plays silence; its samples come from the feed.
        if (ch == kMusicChannel)
            if (MusicFeed* feed = bus.feed.load(std::memory_order_acquire)) feed->Pull(samples, n);
        const size_t at = bus.offset[ch];
        bus.Reserve(at + n);
        float* out = (ch == kMusicChannel ? bus.music.data() : bus.effects.data()) + at;
        const float target = bus.gain[ch].load(std::memory_order_relaxed);
        float g = bus.snap[ch].exchange(false, std::memory_order_relaxed) ? target : bus.applied[ch];
        const float step = (target - g) / static_cast<float>(n);
        for (size_t i = 0; i < n; ++i, g += step) out[i] += static_cast<float>(samples[i]) * (g / 32768.0f);
        bus.applied[ch] = target;
        bus.offset[ch] = at + n;
        std::memset(stream, 0, static_cast<size_t>(len));
    }

    static void PostMix(void* self, Uint8* stream, int len) {
        Bus& bus = *static_cast<Bus*>(self);
        const size_t n = static_cast<size_t>(len) / sizeof(int16_t);
        bus.Reserve(n);
        bus.mix.Mix(bus.music.data(), bus.effects.data(), n / static_cast<size_t>(bus.mix.Channels()),
                    reinterpret_cast<int16_t*>(stream));
        std::fill_n(bus.music.begin(), n, 0.0f);
        std::fill_n(bus.effects.begin(), n, 0.0f);
        bus.offset.fill(0);
    }

    OutputMix mix;
    std::array<std::atomic<float>, kEffectChannels + 1> gain{};
    std::array<std::atomic<bool>, kEffectChannels + 1> snap{};
    std::array<float, kEffectChannels + 1> applied{};
    std::array<size_t, kEffectChannels + 1> offset{};
    std::vector<float> music, effects;
    std::atomic<MusicFeed*> feed{nullptr};  // changed only while the music channel is halted
};

SdlAudioBackend::SdlAudioBackend() {
    SdlAudioDrivers::QuietLibraries();
    std::string why;
    mix_ = MixerLibrary::Get(why);
    if (!mix_) {
        SayNoDevice("no sound mixer", why.c_str());
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SayNoDevice("no sound device", SDL_GetError());
        return;
    }
    if (mix_->OpenAudio(kRequestedRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        SayNoDevice("cannot open the sound device", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    mix_->QuerySpec(&rate, &format, &channels);
    rate_ = rate;
    format_ = format;
    channels_ = channels;
    mix_->AllocateChannels(kEffectChannels + 1);
    mix_->ReserveChannels(1);
    mix_->GroupChannels(1, kEffectChannels, kEffectGroup);
    if (format_ == AUDIO_S16SYS && channels_ > 0) {
        bus_ = std::make_unique<Bus>(rate_, channels_);
        mix_->SetPostMix(&Bus::PostMix, bus_.get());
    }
    device_ = true;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (!device_) return;
    mix_->SetPostMix(nullptr, nullptr);
    mix_->HaltChannel(-1);
    DropFeed();
    if (silentChunk_) mix_->FreeChunk(silentChunk_);
    for (Converted& c : converted_) FreeConverted(c);
    converted_.clear();
    mix_->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::FreeConverted(Converted& c) {
    // Freeing a chunk halts any channel still playing it, so its bytes can go right after.
    if (c.chunk) mix_->FreeChunk(c.chunk);
    c.chunk = nullptr;
    c.bytes.clear();
    c.bytes.shrink_to_fit();
}

void SdlAudioBackend::DropDeadClips() {
    for (Converted& c : converted_)
        if (c.clip.expired()) FreeConverted(c);
    std::erase_if(converted_, [](const Converted& c) { return c.chunk == nullptr; });
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    // A dead clip's address can come back for a new one, so the key alone is not enough.
    for (const Converted& c : converted_)
        if (c.key == clip.get() && !c.clip.expired()) return c.chunk;
    DropDeadClips();

    const bool isFloat = clip->SampleFormat() == AudioClip::Format::Float32;
    // A streamed clip the device cannot take as it is made is converted whole, like any other.
    const bool streamed = clip->Streams();
    const std::vector<int16_t> whole = streamed ? clip->WholeInt16() : std::vector<int16_t>{};
    const std::vector<int16_t>& ints = streamed ? whole : clip->Int16Samples();
    const size_t samples = isFloat ? clip->FloatSamples().size() : ints.size();
    if (samples == 0 || clip->Channels() <= 0 || clip->SampleRate() <= 0) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, isFloat ? AUDIO_F32SYS : AUDIO_S16SYS, static_cast<Uint8>(clip->Channels()),
                          clip->SampleRate(), format_, static_cast<Uint8>(channels_), rate_) < 0)
        return nullptr;
    const size_t sourceBytes = samples * (isFloat ? sizeof(float) : sizeof(int16_t));
    Converted entry;
    entry.clip = clip;
    entry.key = clip.get();
    if (!cvt.needed && !isFloat && !streamed) {
        // Already in the device's format (the music): the mixer reads the clip's own samples, which
        // outlive every play of the chunk, as a channel holds the clip while it sounds.
        entry.chunk = mix_->QuickLoad_RAW(const_cast<Uint8*>(reinterpret_cast<const Uint8*>(clip->Int16Samples().data())),
                                        static_cast<Uint32>(sourceBytes));
        if (!entry.chunk) return nullptr;
        converted_.push_back(std::move(entry));
        return converted_.back().chunk;
    }
    entry.bytes.resize(sourceBytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(entry.bytes.data(),
                isFloat ? static_cast<const void*>(clip->FloatSamples().data())
                        : static_cast<const void*>(ints.data()),
                sourceBytes);
    if (cvt.needed) {
        cvt.buf = entry.bytes.data();
        cvt.len = static_cast<int>(sourceBytes);
        if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
        entry.bytes.resize(static_cast<size_t>(cvt.len_cvt));
    } else {
        entry.bytes.resize(sourceBytes);
    }
    entry.chunk = mix_->QuickLoad_RAW(entry.bytes.data(), static_cast<Uint32>(entry.bytes.size()));
    if (!entry.chunk) return nullptr;
    converted_.push_back(std::move(entry));
    return converted_.back().chunk;
}

int SdlAudioBackend::EffectChannelToUse() {
    for (int ch = 1; ch <= kEffectChannels; ++ch)
        if (!mix_->Playing(ch)) return ch;
    const int oldest = mix_->GroupOldest(kEffectGroup);
    const int ch = oldest >= 1 ? oldest : 1;
    mix_->HaltChannel(ch);
    return ch;
}

void SdlAudioBackend::SetChannelGain(int channel, float gain) {
    if (!bus_) return;
    bus_->gain[static_cast<size_t>(channel)].store(gain, std::memory_order_relaxed);
}

void SdlAudioBackend::Start(int channel, Mix_Chunk* chunk, int loops, int volume) {
    if (bus_) {
        // A finished or halted channel loses its effects, so the capture goes on before every start
        // (taken off first, so it is never on twice); the new sound starts at its own gain.
        mix_->UnregisterEffect(channel, &Bus::Capture);
        mix_->RegisterEffect(channel, &Bus::Capture, nullptr, bus_.get());
        bus_->snap[static_cast<size_t>(channel)].store(true, std::memory_order_relaxed);
    }
    if (allPaused_) {
        // Started in the background: it must hold at its first sample, so nothing is heard
        // in the instant between starting and pausing it.
        mix_->Volume(channel, 0);
        mix_->PlayChannelTimed(channel, chunk, loops, -1);
        mix_->Pause(channel);
    } else {
        mix_->PlayChannelTimed(channel, chunk, loops, -1);
    }
    mix_->Volume(channel, volume);
}

void SdlAudioBackend::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) {
    if (!clip || !device_) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    const int ch = EffectChannelToUse();
    // The volume goes on before the start so the first mixed buffer is already at the right level.
    const int level = MixVolume(volume * OutputMix::kEffectGain);
    SetChannelGain(ch, std::clamp(volume, 0.0f, 1.0f) * OutputMix::kEffectGain);
    mix_->Volume(ch, level);
    Start(ch, chunk, 0, level);
    playing_[static_cast<size_t>(ch)] = std::move(clip);
}

void SdlAudioBackend::PlayMusic(std::shared_ptr<const AudioClip> clip, bool loop) {
    if (!clip) return;
    musicClip_ = std::move(clip);
    musicLoop_ = loop;
    musicRunning_ = true;
    musicPaused_ = false;
    // A looping track never runs out, so its length (which may still be being made) is not needed.
    musicLeft_ = loop ? 0.0 : musicClip_->Duration();
    musicWaiting_ = false;
    if (!device_) return;
    mix_->HaltChannel(kMusicChannel);
    DropFeed();
    playing_[kMusicChannel].reset();
    // Samples still being made: Update starts the track when they arrive.
    if (!musicClip_->Ready()) {
        musicWaiting_ = true;
        return;
    }
    StartMusicChannel();
}

Mix_Chunk* SdlAudioBackend::SilentChunk() {
    if (!silentChunk_) {
        silence_.assign(static_cast<size_t>(kBufferFrames * channels_) * sizeof(int16_t), 0);
        silentChunk_ = mix_->QuickLoad_RAW(silence_.data(), static_cast<Uint32>(silence_.size()));
    }
    return silentChunk_;
}

void SdlAudioBackend::DropFeed() {
    if (bus_) bus_->feed.store(nullptr, std::memory_order_release);
    feed_.reset();
}

void SdlAudioBackend::StartMusicChannel() {
    // A looping stream in the device's own shape is made as it plays, through the float mix.
    const bool feed = bus_ && musicLoop_ && musicClip_->Streams() && musicClip_->SampleRate() == rate_ &&
                      musicClip_->Channels() == channels_ && channels_ == 2;
    if (feed) {
        feed_ = std::make_unique<MusicFeed>(musicClip_->OpenStream());
        bus_->feed.store(feed_.get(), std::memory_order_release);
    }
    Mix_Chunk* chunk = feed ? SilentChunk() : ChunkFor(musicClip_);
    if (!chunk) {
        DropFeed();
        return;
    }
    const int volume = musicMuted_ ? 0 : MixVolume(musicVolume_);
    SetChannelGain(kMusicChannel, musicMuted_ ? 0.0f : musicVolume_);
    mix_->Volume(kMusicChannel, volume);
    // Looping a whole chunk on its own channel keeps the seam sample-exact.
    Start(kMusicChannel, chunk, musicLoop_ ? -1 : 0, volume);
    // Music the game paused while the samples were on their way holds at its first sample.
    if (musicPaused_) mix_->Pause(kMusicChannel);
    playing_[kMusicChannel] = musicClip_;
}

void SdlAudioBackend::StopMusic() {
    musicRunning_ = false;
    musicWaiting_ = false;
    musicPaused_ = false;
    musicLeft_ = 0.0;
    if (device_) mix_->HaltChannel(kMusicChannel);
    DropFeed();
    playing_[kMusicChannel].reset();
}

void SdlAudioBackend::PauseMusic() {
    if (!MusicRunning()) return;
    musicPaused_ = true;
    if (device_) mix_->Pause(kMusicChannel);
}

void SdlAudioBackend::ResumeMusic() {
    const bool wasPaused = musicPaused_;
    musicPaused_ = false;
    // In the background the channel stays held; ResumeAll lets it go.
    if (device_ && wasPaused && !allPaused_) mix_->Resume(kMusicChannel);
}

void SdlAudioBackend::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyMusicVolume();
}

void SdlAudioBackend::SetMusicMuted(bool muted) {
    musicMuted_ = muted;
    ApplyMusicVolume();
}

void SdlAudioBackend::ApplyMusicVolume() {
    if (!device_) return;
    SetChannelGain(kMusicChannel, musicMuted_ ? 0.0f : musicVolume_);
    mix_->Volume(kMusicChannel, musicMuted_ ? 0 : MixVolume(musicVolume_));
}

bool SdlAudioBackend::MusicRunning() const {
    if (!musicClip_ || !musicRunning_) return false;
    if (device_) return musicWaiting_ || musicLoop_ || mix_->Playing(kMusicChannel) != 0;
    return musicLoop_ || musicLeft_ > 0.0;
}

bool SdlAudioBackend::MusicPlaying() const { return MusicRunning() && !musicPaused_; }

bool SdlAudioBackend::MusicPaused() const { return MusicRunning() && musicPaused_; }

void SdlAudioBackend::PauseAll() {
    if (allPaused_) return;
    allPaused_ = true;
    if (device_) mix_->Pause(-1);
}

void SdlAudioBackend::ResumeAll() {
    if (!allPaused_) return;
    allPaused_ = false;
    if (!device_) return;
    // Music the game itself paused stays paused underneath.
    for (int ch = 0; ch <= kEffectChannels; ++ch)
        if (ch != kMusicChannel || !musicPaused_) mix_->Resume(ch);
}

void SdlAudioBackend::Update(float seconds) {
    if (!device_) {
        if (musicRunning_ && !musicPaused_ && !allPaused_ && !musicLoop_ && seconds > 0.0f) musicLeft_ -= seconds;
        if (!MusicRunning()) musicRunning_ = false;
        return;
    }
    if (musicWaiting_ && musicClip_->Ready()) {
        musicWaiting_ = false;
        StartMusicChannel();
    }
    if (feed_) feed_->Top();
    if (musicRunning_ && !MusicRunning()) musicRunning_ = false;
    for (int ch = 0; ch <= kEffectChannels; ++ch)
        if (playing_[static_cast<size_t>(ch)] && !mix_->Playing(ch)) playing_[static_cast<size_t>(ch)].reset();
    DropDeadClips();
}

std::unique_ptr<IAudioBackend> CreateSdlAudioBackend() { return std::make_unique<SdlAudioBackend>(); }

}  // namespace platform
