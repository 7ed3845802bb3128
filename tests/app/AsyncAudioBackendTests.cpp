// The sound output opened off the main thread: what the game did before the device opened reaches
// the device when it takes over, and only then, at an Update.
#include "app/AsyncAudioBackend.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <ostream>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/RecordingAudioBackend.h"

namespace {

using platform::AudioEvent;
using platform::RecordingAudioBackend;

// A device whose opening finishes when the test says so; `device` watches it after the hand-over.
struct SlowDevice {
    std::promise<void> release;
    RecordingAudioBackend* device = nullptr;
    bool fails = false;

    kombrix::AsyncAudioBackend::Opener Opener() {
        return [this, gate = release.get_future().share()]() -> std::unique_ptr<platform::IAudioBackend> {
            gate.wait();
            if (fails) return nullptr;
            auto made = std::make_unique<RecordingAudioBackend>();
            device = made.get();
            return made;
        };
    }
};

const auto kTrack = platform::AudioClip::Silence("track", 2.0f);
const auto kTap = platform::AudioClip::Silence("tap", 0.1f);

// The music state reached before the opening ends, and what the device must show after the hand-over.
struct EarlyState {
    const char* name;
    bool paused;
    bool stopped;
    bool appPaused;
};

void PrintTo(const EarlyState& s, std::ostream* os) { *os << s.name; }

class AsyncAudioBackendHandOver : public ::testing::TestWithParam<EarlyState> {};

TEST_P(AsyncAudioBackendHandOver, TheDeviceTakesOverTheMusicStateAtTheNextUpdate) {
    const EarlyState& early = GetParam();
    SlowDevice slow;
    kombrix::AsyncAudioBackend out(slow.Opener());
    out.SetMusicVolume(0.25f);
    out.SetMusicMuted(true);
    out.PlayMusic(kTrack, true);
    if (early.paused) out.PauseMusic();
    if (early.stopped) out.StopMusic();
    if (early.appPaused) out.PauseAll();
    out.Update(1.0f / 60.0f);
    EXPECT_FALSE(out.DeviceReady());

    slow.release.set_value();
    out.WaitForDevice();
    ASSERT_TRUE(out.DeviceReady());
    ASSERT_NE(slow.device, nullptr);
    const RecordingAudioBackend& device = *slow.device;
    EXPECT_FLOAT_EQ(device.MusicVolume(), 0.25f);
    EXPECT_TRUE(device.MusicMuted());
    EXPECT_EQ(device.AllPaused(), early.appPaused);
    EXPECT_EQ(device.CountOf(AudioEvent::Type::PlayMusic, "track"), early.stopped ? 0u : 1u);
    EXPECT_EQ(out.MusicPlaying(), !early.stopped && !early.paused);
    EXPECT_EQ(out.MusicPaused(), !early.stopped && early.paused);
    if (!early.stopped) {
        EXPECT_TRUE(device.MusicLooping());
    }

    // From now on every call reaches the device.
    out.PlayOneShot(kTap, 1.0f);
    EXPECT_EQ(device.CountOf(AudioEvent::Type::OneShot, "tap"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Early, AsyncAudioBackendHandOver,
                         ::testing::Values(EarlyState{"Playing", false, false, false},
                                           EarlyState{"PausedByTheGame", true, false, false},
                                           EarlyState{"Stopped", false, true, false},
                                           EarlyState{"AppInBackground", false, false, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(AsyncAudioBackendTest, HandsOverOnlyInUpdateAndKeepsWorkingWhenNoDeviceOpens) {
    SlowDevice slow;
    auto out = std::make_unique<kombrix::AsyncAudioBackend>(slow.Opener());
    slow.release.set_value();
    // However long the opening took, the device only takes over in Update (the frame loop's thread).
    out->PlayMusic(kTrack, true);
    out->PlayOneShot(kTap, 1.0f);
    EXPECT_FALSE(out->DeviceReady());
    out.reset();  // waits for the worker; nothing is left running

    SlowDevice failing;
    failing.fails = true;
    kombrix::AsyncAudioBackend silent(failing.Opener());
    failing.release.set_value();
    silent.WaitForDevice();
    EXPECT_FALSE(silent.DeviceReady());
    silent.PlayMusic(kTrack, true);
    silent.Update(0.5f);
    EXPECT_TRUE(silent.MusicPlaying());
    silent.StopMusic();
    EXPECT_FALSE(silent.MusicPlaying());
}

}  // namespace
