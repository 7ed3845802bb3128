// The recording audio backend and the one-shot and music players that talk to it.
#include <gtest/gtest.h>

#include <future>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/audio/OneShotPlayer.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/scene/Engine.h"

namespace platform {
namespace {

using Type = AudioEvent::Type;

// The clip holds 16000 samples in 2 channels, so 8000 frames, and at 8000 frames a second that is
// 1.0 s. Dividing the raw sample count by the rate would give 2.0.
TEST(AudioClipTest, DurationCountsFramesNotSamples) {
    auto stereo = AudioClip::FromInt16("s", 8000, 2, std::vector<int16_t>(16000, 0));
    EXPECT_EQ(stereo->FrameCount(), 8000u);
    EXPECT_DOUBLE_EQ(stereo->Duration(), 1.0);
    // The tolerance leaves room for a length cut to whole frames: 1e-4 s is about 4 frames at
    // 44100 Hz.
    EXPECT_NEAR(AudioClip::Silence("q", 0.25f, 44100)->Duration(), 0.25, 1e-4);
}

// What a clip made Later reads once the clip it waits for arrives, by the shape of what arrives.
struct LaterCase {
    const char* name;
    int sampleRate;
    int channels;
    // True when the arriving clip has the promised rate and channel count, so its samples are
    // passed on; false when the late clip must read as empty.
    bool heard;
};

class AudioClipLaterTest : public ::testing::TestWithParam<LaterCase> {};

TEST_P(AudioClipLaterTest, SamplesArriveWhenMadeAndOnlyFromAClipOfItsShape) {
    std::promise<std::shared_ptr<const AudioClip>> made;
    // The late clip is promised as 8000 Hz stereo before any samples exist, so its name and shape
    // can be used while the future is still pending.
    auto later = AudioClip::Later("late", 8000, 2, AudioClip::Format::Int16, made.get_future().share());
    EXPECT_FALSE(later->Ready());
    EXPECT_EQ(later->Name(), "late");
    // Fulfilling the promise is the only step needed: the late clip is not told, it sees the
    // shared future become ready. The four samples make 2 stereo frames when the shape matches.
    made.set_value(AudioClip::FromInt16("made", GetParam().sampleRate, GetParam().channels, {1, 2, 3, 4}));
    // Ready means the wait is over, not that there is sound: it turns true for the mismatched
    // shapes too, which then give no samples and no frames.
    EXPECT_TRUE(later->Ready());
    EXPECT_EQ(later->Int16Samples(), GetParam().heard ? std::vector<int16_t>({1, 2, 3, 4}) : std::vector<int16_t>{});
    EXPECT_EQ(later->FrameCount(), GetParam().heard ? 2u : 0u);
    // The clip was declared Int16, so the float side stays empty whatever arrives.
    EXPECT_TRUE(later->FloatSamples().empty());
}

INSTANTIATE_TEST_SUITE_P(Shape, AudioClipLaterTest,
                         ::testing::Values(LaterCase{"same", 8000, 2, true}, LaterCase{"otherRate", 44100, 2, false},
                                           LaterCase{"otherChannels", 8000, 1, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(RecordingAudioBackendTest, OneShotsOverlapAndEachIsLoggedWithItsClipAndVolume) {
    RecordingAudioBackend audio;
    auto coin = AudioClip::Silence("coin", 0.5f);
    auto wall = AudioClip::Silence("wall", 1.0f);
    audio.PlayOneShot(coin, 0.8f);
    audio.PlayOneShot(coin, 0.4f);
    audio.PlayOneShot(wall, 1.5f);
    audio.PlayOneShot(nullptr, 1.0f);
    EXPECT_EQ(audio.ActiveOneShotCount(), 3u) << "a second play of a clip does not cut the first";
    // This stops the test on a mismatch, because the lines below index the log directly.
    ASSERT_EQ(audio.Events().size(), 3u) << "a null clip is ignored";
    EXPECT_EQ(audio.Events()[0].clip, "coin");
    EXPECT_FLOAT_EQ(audio.Events()[1].volume, 0.4f);
    EXPECT_FLOAT_EQ(audio.Events()[2].volume, 1.0f) << "volumes clamp to 1";
    // The count needs both the type and the clip name to match, so the wall's one-shot is left out
    // of the three.
    EXPECT_EQ(audio.CountOf(Type::OneShot, "coin"), 2u);

    // Voices age by the time given here. The 0.5 s coins stand at 0.3 s, the 10 s under PauseAll
    // add nothing, and the next 0.3 s brings them to 0.6 s, past their end. The 1.0 s wall has 0.4
    // s left, which the last 0.5 s uses up.
    audio.Update(0.3f);
    EXPECT_EQ(audio.ActiveOneShotCount(), 3u);
    audio.PauseAll();
    audio.Update(10.0f);
    EXPECT_EQ(audio.ActiveOneShotCount(), 3u) << "the app's pause holds every voice";
    audio.ResumeAll();
    audio.Update(0.3f);
    EXPECT_EQ(audio.ActiveOneShotCount(), 1u) << "both coins ended, the wall sounds on";
    audio.Update(0.5f);
    EXPECT_EQ(audio.ActiveOneShotCount(), 0u);
}

TEST(RecordingAudioBackendTest, MusicPausesResumesWhereItWasAndMuteDoesNotStopIt) {
    RecordingAudioBackend audio;
    auto song = AudioClip::Silence("song", 2.0f);
    audio.PlayMusic(song, true);
    audio.SetMusicVolume(0.3f);
    audio.Update(0.5f);
    EXPECT_TRUE(audio.MusicPlaying());
    audio.PauseMusic();
    EXPECT_FALSE(audio.MusicPlaying());
    EXPECT_TRUE(audio.MusicPaused());
    audio.Update(5.0f);
    EXPECT_NEAR(audio.MusicPosition(), 0.5, 1e-6) << "held while paused";
    audio.ResumeMusic();
    audio.Update(0.25f);
    EXPECT_NEAR(audio.MusicPosition(), 0.75, 1e-6) << "continues from where it paused";
    // The pointers are compared, so the backend must hold the very clip it was given, not an equal
    // one.
    EXPECT_EQ(audio.MusicClip(), song.get());

    audio.SetMusicMuted(true);
    EXPECT_TRUE(audio.MusicPlaying());
    EXPECT_TRUE(audio.MusicMuted());
    // Muted music keeps moving: 0.75 + 1.5 = 2.25 s, and one turn of the 2.0 s loop leaves 0.25 s.
    audio.Update(1.5f);
    EXPECT_NEAR(audio.MusicPosition(), 0.25, 1e-6) << "a looping clip wraps";
    audio.PauseAll();
    EXPECT_TRUE(audio.MusicPlaying()) << "the app's pause is not the game's";
    audio.ResumeAll();

    // Playing the clip that is already on the channel restarts it and replaces its loop setting,
    // so the 2.5 s step below runs past the 2.0 s end instead of wrapping.
    audio.PlayMusic(song, false);
    EXPECT_NEAR(audio.MusicPosition(), 0.0, 1e-9) << "play starts over";
    audio.Update(2.5f);
    EXPECT_FALSE(audio.MusicPlaying()) << "a non-looping clip ends";
    EXPECT_FALSE(audio.MusicPaused());
    audio.PlayMusic(song, true);
    audio.StopMusic();
    EXPECT_FALSE(audio.MusicPlaying());
    EXPECT_NEAR(audio.MusicPosition(), 0.0, 1e-9);

    // One entry for each call in the order made. Update leaves no entry, and neither does the
    // non-looping song running out by itself, so the second and third PlayMusic stand side by
    // side.
    const std::vector<Type> expected{Type::PlayMusic,  Type::MusicVolume, Type::PauseMusic, Type::ResumeMusic,
                                     Type::MusicMuted, Type::PauseAll,    Type::ResumeAll,  Type::PlayMusic,
                                     Type::PlayMusic,  Type::StopMusic};
    ASSERT_EQ(audio.Events().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(audio.Events()[i].type, expected[i]) << i;
        EXPECT_EQ(audio.Events()[i].clip, "song") << "music calls name the music clip";
    }
    EXPECT_TRUE(audio.Events()[0].flag) << "loop";
    EXPECT_FLOAT_EQ(audio.Events()[1].volume, 0.3f);
}

TEST(RecordingAudioBackendTest, MusicOnItsWayAdvancesWithoutWaitingAndLoopsOnceItHasCome) {
    RecordingAudioBackend backend;
    std::promise<std::shared_ptr<const AudioClip>> made;
    backend.PlayMusic(AudioClip::Later("late", 4, 2, AudioClip::Format::Int16, made.get_future().share()), true);
    // Nothing has fulfilled the promise yet and this is the only thread that will, so an Update
    // that waited for the samples would hang here. With the length still unknown, the position
    // simply grows and neither wraps nor ends.
    backend.Update(1.5f);
    EXPECT_TRUE(backend.MusicPlaying());
    EXPECT_DOUBLE_EQ(backend.MusicPosition(), 1.5);
    made.set_value(AudioClip::FromInt16("made", 4, 2, std::vector<int16_t>(8, 0)));  // one second long
    // The length is known now: 8 samples in 2 channels are 4 frames, 1 s at 4 Hz. The position
    // reaches 1.5 + 0.25 = 1.75 s and wraps to 0.75 s.
    backend.Update(0.25f);
    EXPECT_DOUBLE_EQ(backend.MusicPosition(), 0.75);
}

TEST(RecordingAudioBackendTest, TheLogStaysBoundedAndKeepsTheLatestCalls) {
    RecordingAudioBackend audio;
    // Three times the limit forces old entries out. Each volume comes from the call's index, so
    // the last entry can be checked against the last call made.
    for (size_t i = 0; i < RecordingAudioBackend::kMaxEvents * 3; ++i)
        audio.SetMusicVolume(static_cast<float>(i % 100) / 100);
    EXPECT_LE(audio.Events().size(), RecordingAudioBackend::kMaxEvents);
    // Entries kept and entries dropped must add up to the calls made, so none vanishes uncounted.
    EXPECT_EQ(audio.Events().size() + audio.DroppedEventCount(), RecordingAudioBackend::kMaxEvents * 3);
    EXPECT_FLOAT_EQ(audio.Events().back().volume,
                    static_cast<float>((RecordingAudioBackend::kMaxEvents * 3 - 1) % 100) / 100);
}

class AudioPlayersTest : public ::testing::Test {
protected:
    Engine engine;
    // The result of Recording() is dereferenced unchecked, so these tests need an engine whose
    // audio system runs on the recording backend. Each test gets a fresh fixture, so its log
    // starts empty.
    RecordingAudioBackend& rec() { return *engine.GetSubsystem<AudioSystem>().Recording(); }
    std::shared_ptr<AudioClip> song = AudioClip::Silence("song", 4.0f);
    std::shared_ptr<AudioClip> click = AudioClip::Silence("click", 0.1f);
};

TEST_F(AudioPlayersTest, OneShotPlayerScalesVolumeMutesToZeroAndIsSilentWhileOff) {
    // The player's own volume multiplies the one given to each call: 0.5 * 0.5 = 0.25 in the first
    // entry.
    auto* fx = engine.CreateObject("fx")->AddComponent<OneShotPlayer>([](OneShotPlayer& p) { p.volume = 0.5f; });
    fx->PlayOneShot(click, 0.5f);
    fx->mute = true;
    fx->PlayOneShot(click);
    fx->mute = false;
    fx->SetEnabled(false);
    fx->PlayOneShot(click);
    // Three plays leave two entries: the muted one is logged at volume 0, the one made while the
    // component is disabled never reaches the backend.
    ASSERT_EQ(rec().Events().size(), 2u);
    EXPECT_FLOAT_EQ(rec().Events()[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(rec().Events()[1].volume, 0.0f) << "a muted player still plays, silently";
}

TEST_F(AudioPlayersTest, MusicPlayerDrivesTheChannelAndTheFrameClockAdvancesIt) {
    auto* music = engine.CreateObject("music")->AddComponent<MusicPlayer>([&](MusicPlayer& m) { m.clip = song; });
    // Set before Play, the volume is kept by the player and is in force on the channel once it
    // plays. Neither having a clip nor setting a volume starts the music.
    music->SetVolume(0.3f);
    EXPECT_FALSE(music->IsPlaying());
    music->Play();
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(rec().MusicVolume(), 0.3f);
    engine.SetTimeScale(0.0f);  // audio runs on real time, not game time
    // 32 ticks of 1/64 s are 0.5 s. The time scale stays 0 for the rest of the test, so any
    // movement of the music comes from unscaled time.
    for (int i = 0; i < 32; ++i) engine.Tick(1.0f / 64);
    EXPECT_NEAR(rec().MusicPosition(), 0.5, 1e-6);
    music->Pause();
    EXPECT_TRUE(music->IsPaused());
    // A tick passes while paused and must not move the music, so the position is still 0.5 s after
    // UnPause.
    engine.Tick(1.0f / 64);
    music->UnPause();
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_NEAR(rec().MusicPosition(), 0.5, 1e-6);
    music->SetMute(true);
    EXPECT_TRUE(rec().MusicMuted());
    EXPECT_TRUE(music->IsPlaying());

    // A second player takes the channel; the first one's calls no longer reach it.
    auto* other = engine.CreateObject("other")->AddComponent<MusicPlayer>([&](MusicPlayer& m) { m.clip = click; });
    other->Play();
    // IsPlaying answers for the player, not the channel: the channel is sounding, but the first
    // player no longer owns it.
    EXPECT_FALSE(music->IsPlaying());
    // A Stop from a player that lost the channel must be ignored, or it would cut off the new
    // owner's music.
    music->Stop();
    EXPECT_TRUE(other->IsPlaying());
    EXPECT_FALSE(rec().MusicMuted()) << "the new owner's mute applies";

    // Switching the owner off stops the music.
    other->Owner().SetActive(false);
    EXPECT_FALSE(rec().MusicPlaying());
    // The owner is cleared along with the music, so the audio system does not go on pointing at a
    // player that was switched off.
    EXPECT_EQ(engine.GetSubsystem<AudioSystem>().MusicOwner(), nullptr);

    engine.GetSubsystem<AudioSystem>().SetAppPaused(true);
    EXPECT_TRUE(rec().AllPaused());
}

}  // namespace
}  // namespace platform
