// The SDL2_mixer output: what reaches a (file-backed) device through the sound service, and life without one.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "content/SynthesizedSounds.h"
#include "core/PlayerPrefsKeys.h"
#include "platform/audio/AudioSystem.h"
#include "platform/sdl/SdlAudioBackend.h"
#include "tests/platform/ScopedEnv.h"
#include "tests/platform/ScratchDir.h"
#include "tests/services/ServicesRig.h"

namespace {

using platform::AudioClip;
using platform::SdlAudioBackend;
using platform::store_test::ScopedEnv;
using platform::store_test::ScratchDir;

// Level of what the device wrote: 16-bit stereo samples, as the backend asks for.
struct Waveform {
    size_t samples = 0;
    int peak = 0;
    double rms = 0.0;
};

Waveform Summarise(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Waveform w;
    w.samples = bytes.size() / 2;
    double sum = 0.0;
    for (size_t i = 0; i < w.samples; ++i) {
        int16_t s;
        std::memcpy(&s, bytes.data() + 2 * i, 2);
        w.peak = std::max(w.peak, std::abs(static_cast<int>(s)));
        sum += static_cast<double>(s) * s;
    }
    if (w.samples) w.rms = std::sqrt(sum / static_cast<double>(w.samples));
    return w;
}

uintmax_t FileBytes(const std::filesystem::path& file) {
    std::error_code ec;
    const uintmax_t n = std::filesystem::file_size(file, ec);
    return ec ? 0 : n;
}

// The disk driver writes everything the device would play into one raw file, a little faster than real time.
class DiskDevice {
public:
    // `delayMs` between device buffers (a buffer lasts about 23 ms of sound).
    explicit DiskDevice(const char* delayMs = "4")
        : driver_("SDL_AUDIODRIVER", "disk"),
          file_("SDL_DISKAUDIOFILE", (dir_ / "out.raw").c_str()),
          delay_("SDL_DISKAUDIODELAY", delayMs) {}
    std::filesystem::path File() const { return dir_ / "out.raw"; }

    // Lets the device write `seconds` more of output (ticking the engine meanwhile), giving up after a while.
    void Run(double seconds, const std::function<void()>& tick) const {
        const uintmax_t target = FileBytes(File()) + static_cast<uintmax_t>(seconds * 44100.0) * 4;
        for (int i = 0; i < 1000 && FileBytes(File()) < target; ++i) {
            tick();
            SDL_Delay(5);
        }
    }

private:
    ScratchDir dir_;
    ScopedEnv driver_;
    ScopedEnv file_;
    ScopedEnv delay_;
};

struct EffectCase {
    const char* name;
    bool soundOn;
};

void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }

class SdlAudioEffectOutput : public ::testing::TestWithParam<EffectCase> {};

TEST_P(SdlAudioEffectOutput, SoundServiceEffectReachesTheDeviceOnlyWhileSoundIsOn) {
    DiskDevice device;
    kxtest::ServicesRig rig(1.0f / 60.0f);
    rig.Build([](Drovane::ServicesManager&) {});
    Drovane::SoundManager& sound = rig.Sound();
    sound.Clip(Drovane::SoundId::PlayerExploded) = Drovane::SynthesizedSounds::Effect("playerExploded");
    ASSERT_TRUE(sound.PlayerExploded());

    auto backend = std::make_unique<SdlAudioBackend>();
    ASSERT_TRUE(backend->HasDevice()) << SDL_GetError();
    EXPECT_EQ(backend->DeviceChannels(), 2);
    platform::AudioSystem::Get().InstallBackend(std::move(backend));
    rig.Tick();
    if (!GetParam().soundOn) sound.ToggleSound();
    ASSERT_EQ(sound.IsSoundOff(), !GetParam().soundOn);

    sound.PlaySound(sound.PlayerExploded());
    device.Run(sound.PlayerExploded()->Duration() + 0.25, [&] { rig.Tick(); });
    platform::AudioSystem::Get().InstallBackend(nullptr);  // closes the device, so the file is complete

    const Waveform w = Summarise(device.File());
    std::printf("[waveform] %s: %zu samples, peak %d, rms %.1f\n", GetParam().name, w.samples, w.peak, w.rms);
    ASSERT_GT(w.samples, static_cast<size_t>(sound.PlayerExploded()->Duration() * 44100.0 * 2));
    if (GetParam().soundOn) {
        EXPECT_GT(w.peak, 3000);
        EXPECT_GT(w.rms, 100.0);
    } else {
        EXPECT_EQ(w.peak, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Switch, SdlAudioEffectOutput,
                         ::testing::Values(EffectCase{"soundOn", true}, EffectCase{"soundOff", false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(SdlAudioMusicOutput, MutedMusicWritesSilenceAndUnmutedMusicIsHeard) {
    DiskDevice device;
    auto backend = std::make_unique<SdlAudioBackend>();
    ASSERT_TRUE(backend->HasDevice()) << SDL_GetError();
    const auto track = Drovane::SynthesizedSounds::Effect("levelCompleted");
    backend->SetMusicMuted(true);
    backend->PlayMusic(track, true);
    device.Run(0.3, [] {});
    const uintmax_t mutedBytes = FileBytes(device.File());
    backend->SetMusicMuted(false);
    device.Run(0.5, [] {});
    EXPECT_TRUE(backend->MusicPlaying());
    backend.reset();

    std::ifstream in(device.File(), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), mutedBytes);
    int mutedPeak = 0;
    int heardPeak = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int16_t s;
        std::memcpy(&s, bytes.data() + i, 2);
        // The mute lands within one device buffer of the call; the margin keeps that edge out.
        if (i + 8192 < mutedBytes) mutedPeak = std::max(mutedPeak, std::abs(static_cast<int>(s)));
        if (i > mutedBytes + 8192) heardPeak = std::max(heardPeak, std::abs(static_cast<int>(s)));
    }
    EXPECT_EQ(mutedPeak, 0);
    EXPECT_GT(heardPeak, 3000);
}

// A track whose samples are still being made: the music's state follows the game's calls at once, the
// device stays silent until they arrive, and then plays them without another call (unless paused).
class SdlAudioLateMusic : public ::testing::TestWithParam<bool> {};

TEST_P(SdlAudioLateMusic, MusicWhoseSamplesArriveLaterIsHeardWhenTheyComeUnlessPaused) {
    const bool paused = GetParam();
    DiskDevice device;
    auto backend = std::make_unique<SdlAudioBackend>();
    ASSERT_TRUE(backend->HasDevice()) << SDL_GetError();
    std::promise<std::shared_ptr<const AudioClip>> made;
    backend->PlayMusic(AudioClip::Later("late", 44100, 2, AudioClip::Format::Int16, made.get_future().share()), true);
    EXPECT_TRUE(backend->MusicPlaying());
    if (paused) backend->PauseMusic();
    device.Run(0.3, [&] { backend->Update(1.0f / 60.0f); });
    EXPECT_EQ(backend->MusicPlaying(), !paused);
    EXPECT_EQ(backend->MusicPaused(), paused);
    const uintmax_t waitingBytes = FileBytes(device.File());
    std::vector<int16_t> loud(44100 * 2);
    for (size_t i = 0; i < loud.size(); ++i) loud[i] = (i / 50) % 2 ? 12000 : -12000;
    made.set_value(AudioClip::FromInt16("made", 44100, 2, std::move(loud)));
    device.Run(0.5, [&] { backend->Update(1.0f / 60.0f); });
    EXPECT_EQ(backend->MusicPlaying(), !paused);
    EXPECT_EQ(backend->MusicPaused(), paused);
    backend.reset();

    std::ifstream in(device.File(), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), waitingBytes + 8192);
    int waitingPeak = 0;
    int heardPeak = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int16_t s;
        std::memcpy(&s, bytes.data() + i, 2);
        if (i < waitingBytes) waitingPeak = std::max(waitingPeak, std::abs(static_cast<int>(s)));
        if (i > waitingBytes + 8192) heardPeak = std::max(heardPeak, std::abs(static_cast<int>(s)));
    }
    EXPECT_EQ(waitingPeak, 0);
    if (paused)
        EXPECT_EQ(heardPeak, 0);
    else
        EXPECT_GT(heardPeak, 3000);
}

INSTANTIATE_TEST_SUITE_P(Pause, SdlAudioLateMusic, ::testing::Bool(),
                         [](const auto& p) { return std::string(p.param ? "pausedMeanwhile" : "playing"); });

// What the device wrote from its first sound on, as samples.
std::vector<int16_t> HeardSamples(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), 2 * samples.size());
    samples.erase(samples.begin(), std::find_if(samples.begin(), samples.end(), [](int16_t v) { return v != 0; }));
    return samples;
}

// Music made as it plays reaches the device sample for sample as the same track held whole does,
// past the first refills of its ring (a gap or a repeat would show as a difference).
TEST(SdlAudioStreamedMusic, AStreamedTrackSoundsOnTheDeviceExactlyAsTheHeldTrack) {
    std::vector<std::vector<int16_t>> heard;
    for (const bool streamed : {false, true}) {
        SCOPED_TRACE(streamed ? "streamed" : "held");
        DiskDevice device("20");
        auto backend = std::make_unique<SdlAudioBackend>();
        ASSERT_TRUE(backend->HasDevice()) << SDL_GetError();
        const auto track = streamed ? Drovane::SynthesizedSounds::MakeStreamedMusic("music_drive")
                                    : Drovane::SynthesizedSounds::MakeMusic("music_drive");
        ASSERT_EQ(track->Streams(), streamed);
        backend->PlayMusic(track, true);
        device.Run(1.6, [&] { backend->Update(1.0f / 60.0f); });
        EXPECT_TRUE(backend->MusicPlaying());
        backend.reset();
        heard.push_back(HeardSamples(device.File()));
    }
    const size_t compared = 2 * 44100;  // a second, past the ring's length
    ASSERT_GE(heard[0].size(), compared);
    ASSERT_GE(heard[1].size(), compared);
    size_t differ = 0;
    for (size_t i = 0; i < compared; ++i) differ += heard[0][i] != heard[1][i] ? 1u : 0u;
    EXPECT_EQ(differ, 0u);
}

// Every effect channel starting the loudest effects on one buffer, over music at full volume: the
// summed channels reach the device limited, never clipped (the mixer's own sum would saturate).
TEST(SdlAudioPileUp, SixteenExplosionsOverMusicReachTheDeviceUnclipped) {
    DiskDevice device;
    auto backend = std::make_unique<SdlAudioBackend>();
    ASSERT_TRUE(backend->HasDevice()) << SDL_GetError();
    backend->PlayMusic(Drovane::SynthesizedSounds::Effect("levelCompleted"), true);
    device.Run(0.1, [] {});
    for (int i = 0; i < SdlAudioBackend::kEffectChannels; ++i)
        backend->PlayOneShot(Drovane::SynthesizedSounds::Effect(i % 2 ? "playerExploded" : "wallExplode"), 1.0f);
    device.Run(0.6, [] {});
    backend.reset();
    const Waveform w = Summarise(device.File());
    std::printf("[waveform] pile-up: %zu samples, peak %d, rms %.1f\n", w.samples, w.peak, w.rms);
    EXPECT_LT(w.peak, 32767);
    EXPECT_GT(w.peak, 20000) << "the pile-up is heard";
}

// The music state the game reads must be the same with a device and without one.
class SdlAudioMusicState : public ::testing::TestWithParam<const char*> {};

TEST_P(SdlAudioMusicState, PlayPauseResumeStopAndAppPauseAnswerLikeADevice) {
    ScratchDir dir;
    ScopedEnv driver("SDL_AUDIODRIVER", GetParam());
    ScopedEnv file("SDL_DISKAUDIOFILE", (dir / "out.raw").c_str());
    SdlAudioBackend backend;
    EXPECT_EQ(backend.HasDevice(), std::string(GetParam()) == "disk");

    const auto track = AudioClip::FromFloat("track", 44100, 1, std::vector<float>(44100, 0.25f));
    EXPECT_FALSE(backend.MusicPlaying());
    backend.PlayOneShot(track, 1.0f);
    backend.PlayOneShot(nullptr, 1.0f);
    backend.PlayMusic(nullptr, true);
    EXPECT_FALSE(backend.MusicPlaying());

    backend.PlayMusic(track, true);
    EXPECT_TRUE(backend.MusicPlaying());
    EXPECT_FALSE(backend.MusicPaused());
    backend.PauseMusic();
    EXPECT_FALSE(backend.MusicPlaying());
    EXPECT_TRUE(backend.MusicPaused());

    // Going to the background and back leaves the game's own pause in place.
    backend.PauseAll();
    backend.Update(0.1f);
    EXPECT_TRUE(backend.MusicPaused());
    backend.ResumeAll();
    EXPECT_TRUE(backend.MusicPaused());
    backend.ResumeMusic();
    EXPECT_TRUE(backend.MusicPlaying());

    backend.PauseAll();
    EXPECT_TRUE(backend.MusicPlaying()) << "the app's pause is not the game's";
    backend.ResumeAll();
    EXPECT_TRUE(backend.MusicPlaying());

    backend.StopMusic();
    EXPECT_FALSE(backend.MusicPlaying());
    EXPECT_FALSE(backend.MusicPaused());
    backend.PauseMusic();
    EXPECT_FALSE(backend.MusicPaused()) << "stopped music cannot be paused";
    backend.ResumeMusic();
    EXPECT_FALSE(backend.MusicPlaying());
}

INSTANTIATE_TEST_SUITE_P(Driver, SdlAudioMusicState, ::testing::Values("disk", "nonexistent"),
                         [](const auto& p) { return std::string(p.param); });

TEST(SdlAudioSilent, WithoutADeviceAOneTimeTrackEndsAfterItsLengthAndTheGameRunsOn) {
    ScopedEnv driver("SDL_AUDIODRIVER", "nonexistent");
    kxtest::ServicesRig rig(0.25f);
    rig.Build();
    auto backend = platform::CreateSdlAudioBackend();
    ASSERT_FALSE(static_cast<SdlAudioBackend&>(*backend).HasDevice());
    platform::AudioSystem::Get().InstallBackend(std::move(backend));
    platform::IAudioBackend& out = platform::AudioSystem::Get().Backend();
    rig.Tick();

    rig.Music().clip = AudioClip::Silence("once", 0.6f);
    rig.Music().loop = false;
    rig.Music().Play();
    rig.Sound().PlaySound(rig.Sound().Button());
    EXPECT_TRUE(out.MusicPlaying());
    rig.Tick(2);  // 0.5 s
    EXPECT_TRUE(rig.Music().IsPlaying());
    out.PauseAll();
    rig.Tick(4);  // the background does not run the clock
    out.ResumeAll();
    EXPECT_TRUE(rig.Music().IsPlaying());
    rig.Tick();
    EXPECT_FALSE(rig.Music().IsPlaying());
    EXPECT_FALSE(rig.Music().IsPaused());
}

}  // namespace
