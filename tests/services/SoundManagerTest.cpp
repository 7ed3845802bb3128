// The sound service: stored switches applied to the players, effect plays and the music fades.
#include <gtest/gtest.h>

#include "core/PlayerPrefsKeys.h"
#include "tests/services/ServicesRig.h"

namespace {

using Drovane::PlayerPrefsKeys;
using Drovane::SoundManager;
using platform::AudioClip;
using platform::AudioEvent;

// Checks how the stored sound and music switches, the mute flags of the two players and the music
// fades work together, reading the outcome from the rig's store, its players and its log of audio
// events. A test writes its switches before Build and then ticks once, because they are applied on
// the first frame. Fades are counted in frames of 1/64 s: the first step runs inside the call, so
// a fade of n steps ends after n - 1 ticks. A stop or pause takes effect one tick after that.
TEST(SoundManagerTest, FreshInstallStoresBothSwitchesOnAtTheFirstFrame) {
    kxtest::ServicesRig rig;
    rig.Build();
    // Building alone writes nothing; the defaults appear with the first frame.
    EXPECT_FALSE(rig.store.HasKey(PlayerPrefsKeys::PPK_SOUND));
    rig.Tick();
    // The fallback -1 tells a missing key from a stored 0.
    EXPECT_EQ(rig.store.GetInt(PlayerPrefsKeys::PPK_SOUND, -1), 1);
    EXPECT_EQ(rig.store.GetInt(PlayerPrefsKeys::PPK_MUSIC, -1), 1);
    EXPECT_FALSE(rig.OneShot().mute);
    EXPECT_FALSE(rig.Music().Mute());
}

TEST(SoundManagerTest, StoredSwitchesAreAppliedAtStartAndTogglesStoreAndApplyThem) {
    kxtest::ServicesRig rig;
    // Stored before Build so that the service finds both switches off when it starts.
    rig.store.SetInt(PlayerPrefsKeys::PPK_SOUND, 0);
    rig.store.SetInt(PlayerPrefsKeys::PPK_MUSIC, 0);
    rig.Build();
    rig.Tick();
    SoundManager& sound = rig.Sound();
    EXPECT_TRUE(sound.IsSoundOff());
    EXPECT_TRUE(sound.IsMusicOff());
    EXPECT_TRUE(rig.OneShot().mute);
    EXPECT_TRUE(rig.Music().Mute());

    // With sound off an effect still plays, on a muted player: heard at volume 0.
    sound.PlaySound(sound.Button());
    // Fatal on failure, because back() below needs a log that is not empty.
    ASSERT_EQ(rig.Audio().CountOf(AudioEvent::Type::OneShot, "button"), 1u);
    EXPECT_FLOAT_EQ(rig.Audio().Events().back().volume, 0.0f);

    sound.ToggleSound();
    sound.ToggleMusic();
    EXPECT_EQ(rig.store.GetInt(PlayerPrefsKeys::PPK_SOUND, -1), 1);
    EXPECT_EQ(rig.store.GetInt(PlayerPrefsKeys::PPK_MUSIC, -1), 1);
    EXPECT_FALSE(rig.OneShot().mute);
    EXPECT_FALSE(rig.Music().Mute());
    sound.PlaySound(sound.Button());
    EXPECT_FLOAT_EQ(rig.Audio().Events().back().volume, 1.0f);

    // Only the sound switch moves this time, from 1 to 0, so the music player must stay unmuted.
    sound.ToggleSound();
    EXPECT_EQ(rig.store.GetInt(PlayerPrefsKeys::PPK_SOUND, -1), 0);
    EXPECT_TRUE(rig.OneShot().mute);
    EXPECT_FALSE(rig.Music().Mute()) << "each toggle has its own player";

    const size_t before = rig.Audio().Events().size();
    sound.PlaySound(sound.PlayerJumped());  // an empty slot
    EXPECT_EQ(rig.Audio().Events().size(), before) << "a null clip plays nothing";
}

// A switch holding anything but 0 or 1 (a hand edit, an old build) plays as on, and the first toggle turns it off.
TEST(SoundManagerTest, SwitchesStoredOutOfRangeReadAsOnAndToggleToOff) {
    // The last value is the smallest int, written as a subtraction because 2147483648 does not fit
    // an int. A toggle computed as 1 - stored would give -1 for 2 and 2 for -1, and would overflow
    // for the smallest int.
    for (const int stored : {2, -1, -2147483647 - 1}) {
        SCOPED_TRACE(stored);
        // A new rig for each value, so the 0 stored by the last round's toggles is not carried
        // over.
        kxtest::ServicesRig rig;
        rig.store.SetInt(PlayerPrefsKeys::PPK_SOUND, stored);
        rig.store.SetInt(PlayerPrefsKeys::PPK_MUSIC, stored);
        rig.Build();
        rig.Tick();
        SoundManager& sound = rig.Sound();
        EXPECT_FALSE(sound.IsSoundOff());
        EXPECT_FALSE(sound.IsMusicOff());
        EXPECT_FALSE(rig.OneShot().mute);
        EXPECT_FALSE(rig.Music().Mute());
        sound.ToggleSound();
        sound.ToggleMusic();
        // Exactly 0 is expected, so a toggle also brings an odd stored value back into range.
        EXPECT_EQ(rig.store.GetInt(PlayerPrefsKeys::PPK_SOUND, -1), 0);
        EXPECT_EQ(rig.store.GetInt(PlayerPrefsKeys::PPK_MUSIC, -1), 0);
        EXPECT_TRUE(rig.OneShot().mute);
        EXPECT_TRUE(rig.Music().Mute());
    }
}

TEST(SoundManagerTest, PlayMusicWithMusicOffDoesNothingAtAll) {
    kxtest::ServicesRig rig;
    rig.store.SetInt(PlayerPrefsKeys::PPK_MUSIC, 0);
    rig.Build();
    rig.Tick();
    rig.Sound().PlayMusic(AudioClip::Silence("song", 2.0f, 8000), 0.5f);
    // The request is dropped, not held back: the player gets no clip, no fade routine runs and no
    // play is logged.
    EXPECT_EQ(rig.Music().clip, nullptr);
    EXPECT_EQ(rig.Sound().RoutineCount(), 0);
    EXPECT_EQ(rig.Audio().CountOf(AudioEvent::Type::PlayMusic), 0u);
}

// At 1/64 s frames a 0.5 s fade is 32 steps; the first runs inside the call, with this frame's time.
TEST(SoundManagerTest, PlayMusicLoopsTheClipAndFadesInToPointThree) {
    kxtest::ServicesRig rig;
    rig.Build();
    rig.Tick();
    rig.Sound().PlayMusic(AudioClip::Silence("song", 2.0f, 8000), 0.5f);
    ASSERT_NE(rig.Audio().MusicClip(), nullptr);
    EXPECT_EQ(rig.Audio().MusicClip()->Name(), "song");
    EXPECT_TRUE(rig.Audio().MusicLooping());
    EXPECT_TRUE(rig.Audio().MusicPlaying());
    // One step of 32 has run: 0.3 / 32 = 0.009375.
    EXPECT_NEAR(rig.Audio().MusicVolume(), 0.3f / 32.0f, 1e-6);
    // After k ticks, k + 1 steps are done: k = 1 gives 0.3 * 2 / 32 = 0.01875, and k = 30 gives
    // 0.3 * 31 / 32 = 0.290625.
    for (int k = 1; k < 31; ++k) {
        rig.Tick();
        EXPECT_NEAR(rig.Audio().MusicVolume(), 0.3f * static_cast<float>(k + 1) / 32.0f, 1e-6) << "frame " << k;
    }
    // The 31st tick runs the 32nd and last step.
    rig.Tick();
    EXPECT_FLOAT_EQ(rig.Audio().MusicVolume(), 0.3f);
    rig.Tick(10);
    EXPECT_FLOAT_EQ(rig.Audio().MusicVolume(), 0.3f) << "never above 0.3";
    // The fade routine has ended by itself and does not linger on the service.
    EXPECT_EQ(rig.Sound().RoutineCount(), 0);
}

TEST(SoundManagerTest, StopMusicFadesOutFromTheCurrentVolumeThenStops) {
    kxtest::ServicesRig rig;
    rig.Build();
    rig.Tick();
    rig.Sound().PlayMusic(AudioClip::Silence("song", 2.0f, 8000), 0.5f);
    // More than the 31 ticks the fade-in still needs, so the fade-out starts from the full 0.3.
    rig.Tick(40);
    rig.Sound().StopMusic(0.25f);  // 16 steps from 0.3
    // 0.25 s at 64 frames a second is 16 steps, and the one inside the call leaves 0.3 * 15 / 16 =
    // 0.28125.
    EXPECT_NEAR(rig.Audio().MusicVolume(), 0.3f * 15.0f / 16.0f, 1e-6);
    // Seven more steps make 8 of 16, which is half the volume, 0.15.
    rig.Tick(7);
    EXPECT_NEAR(rig.Audio().MusicVolume(), 0.3f * 8.0f / 16.0f, 1e-6);
    // Eight more complete the 16 steps.
    rig.Tick(8);
    EXPECT_FLOAT_EQ(rig.Audio().MusicVolume(), 0.0f);
    EXPECT_TRUE(rig.Audio().MusicPlaying()) << "stopping waits for the frame after the last step";
    rig.Tick();
    EXPECT_FALSE(rig.Audio().MusicPlaying());
    // Neither playing nor paused: this tells a stop from the pause tested below.
    EXPECT_FALSE(rig.Audio().MusicPaused());
    EXPECT_FLOAT_EQ(rig.Audio().MusicVolume(), 0.0f) << "the volume stays at its last value";
}

TEST(SoundManagerTest, PauseThenResumeContinuesTheClipWhereItWasAndFadesInFromZero) {
    kxtest::ServicesRig rig;
    rig.Build();
    rig.Tick();
    rig.Sound().PlayMusic(AudioClip::Silence("song", 10.0f, 8000), 0.5f);
    rig.Tick(40);
    rig.Sound().PauseMusic(0.5f);
    // With the step inside the call this makes all 32 steps, yet the clip plays on until the next
    // tick.
    rig.Tick(31);
    EXPECT_FLOAT_EQ(rig.Audio().MusicVolume(), 0.0f);
    EXPECT_TRUE(rig.Audio().MusicPlaying());
    rig.Tick();
    EXPECT_TRUE(rig.Audio().MusicPaused());
    // The player's volume is back at 0.3 although the fade ended at 0, which leaves ResumeMusic a
    // level to fade up to.
    EXPECT_FLOAT_EQ(rig.Music().Volume(), 0.3f) << "the pause restores the volume it faded from";
    const double heldAt = rig.Audio().MusicPosition();
    // 100 frames are over 1.5 s, in which a clip still running would have moved on.
    rig.Tick(100);
    EXPECT_DOUBLE_EQ(rig.Audio().MusicPosition(), heldAt);

    rig.Sound().ResumeMusic(0.5f);
    EXPECT_TRUE(rig.Audio().MusicPlaying());
    EXPECT_NEAR(rig.Audio().MusicVolume(), 0.3f / 32.0f, 1e-6) << "from 0, first step inside the call";
    EXPECT_EQ(rig.Audio().CountOf(AudioEvent::Type::PlayMusic), 1u) << "the same clip continues, not restarted";
    // Steps 2 to 32 of the fade-in.
    rig.Tick(31);
    EXPECT_FLOAT_EQ(rig.Audio().MusicVolume(), 0.3f);
    EXPECT_GT(rig.Audio().MusicPosition(), heldAt);
}

}  // namespace
