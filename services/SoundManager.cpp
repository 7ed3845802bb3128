// The sound service's switches, plays and music fades.
#include "services/SoundManager.h"

#include <algorithm>

#include "core/PlayerPrefsKeys.h"
#include "core/SavedProgress.h"
#include "platform/Time.h"
#include "platform/store/PlayerPrefs.h"

namespace Drovane {

using platform::PlayerPrefs;

// Plays sounds and music under two stored switches and fades the music with routines that advance
// once per frame. Switches are saved as 1 for on and 0 for off, and the players' mute flags follow
// them at start and at each toggle. Playing and resuming end in CRIncreaseVolume; stopping and
// pausing run CRFadeOut before they halt the player. These routines all write the same player's
// volume.
bool SoundManager::IsSoundOff() const { return !SavedProgress::SwitchOn(PlayerPrefsKeys::PPK_SOUND); }

bool SoundManager::IsMusicOff() const { return !SavedProgress::SwitchOn(PlayerPrefsKeys::PPK_MUSIC); }

void SoundManager::PlaySound(std::shared_ptr<const platform::AudioClip> clip) {
    if (!clip) return;
    if (platform::OneShotPlayer* source = soundSource.Get()) source->PlayOneShot(std::move(clip));
}

void SoundManager::PlayMusic(std::shared_ptr<const platform::AudioClip> clip, float increaseVolumeTime) {
    // With music off the clip is not even assigned. ToggleMusic changes the switch and the mute
    // flag, so it does not start a clip skipped here.
    if (IsMusicOff()) return;
    platform::MusicPlayer* source = musicSource.Get();
    if (!source) return;
    source->clip = std::move(clip);
    source->loop = true;
    source->Play();
    StartRoutine(CRIncreaseVolume(increaseVolumeTime));
}

void SoundManager::StopMusic(float decreaseVolumeTime) { StartRoutine(CRDecreaseVolume(decreaseVolumeTime)); }

void SoundManager::PauseMusic(float decreaseVolumeTime) { StartRoutine(CRPauseMusic(decreaseVolumeTime)); }

void SoundManager::ResumeMusic(float increaseVolumeTime) { StartRoutine(CRResumeMusic(increaseVolumeTime)); }

void SoundManager::ToggleSound() {
    // Read before the write below, which replaces the stored switch; the mute flag is then its
    // inverse.
    const bool turnOn = IsSoundOff();
    PlayerPrefs::SetInt(PlayerPrefsKeys::PPK_SOUND, turnOn ? 1 : 0);
    if (platform::OneShotPlayer* source = soundSource.Get()) source->mute = !turnOn;
}

void SoundManager::ToggleMusic() {
    const bool turnOn = IsMusicOff();
    PlayerPrefs::SetInt(PlayerPrefsKeys::PPK_MUSIC, turnOn ? 1 : 0);
    if (platform::MusicPlayer* source = musicSource.Get()) source->SetMute(!turnOn);
}

void SoundManager::OnStarted() {
    // A missing key is seeded with 1, so a first launch is audible, while a saved 0 is kept.
    // Seeding precedes the mute lines, which read the switches.
    if (!PlayerPrefs::HasKey(PlayerPrefsKeys::PPK_SOUND)) PlayerPrefs::SetInt(PlayerPrefsKeys::PPK_SOUND, 1);
    if (!PlayerPrefs::HasKey(PlayerPrefsKeys::PPK_MUSIC)) PlayerPrefs::SetInt(PlayerPrefsKeys::PPK_MUSIC, 1);
    if (platform::OneShotPlayer* source = soundSource.Get()) source->mute = IsSoundOff();
    if (platform::MusicPlayer* source = musicSource.Get()) source->SetMute(IsMusicOff());
}

platform::Routine SoundManager::CRIncreaseVolume(float increasingTime) {
    if (platform::MusicPlayer* source = musicSource.Get()) source->SetVolume(0.0f);
    float t = 0.0f;
    while (t < increasingTime) {
        t += platform::Time::DeltaTime();
        // The last frame usually overshoots: with a 0.5 second fade and t at 0.52 the ratio is
        // 1.04, and the clamp lands it exactly on kMaxMusicVolume.
        const float progress = std::clamp(t / increasingTime, 0.0f, 1.0f);
        if (platform::MusicPlayer* source = musicSource.Get()) source->SetVolume(kMaxMusicVolume * progress);
        co_await platform::WaitFrame{};
    }
}

platform::Routine SoundManager::CRFadeOut(float decreasingTime, float startVolume) {
    float t = 0.0f;
    // A duration of zero or less skips the loop, which also avoids dividing by zero, and the
    // caller halts the music at once. From volume 0.8 over 1 second, t at 0.25 gives 0.6. The
    // player is fetched again each frame because it may vanish between frames.
    while (t < decreasingTime) {
        t += platform::Time::DeltaTime();
        if (platform::MusicPlayer* source = musicSource.Get())
            source->SetVolume(startVolume * (1.0f - std::min(1.0f, t / decreasingTime)));
        co_await platform::WaitFrame{};
    }
}

platform::Routine SoundManager::CRDecreaseVolume(float decreasingTime) {
    // Fading from the current volume, not the maximum, avoids a jump when a fade-in was still
    // under way.
    co_await CRFadeOut(decreasingTime, MusicVolume());
    if (platform::MusicPlayer* source = musicSource.Get()) source->Stop();
}

platform::Routine SoundManager::CRPauseMusic(float decreasingTime) {
    // Saved before the fade overwrites the player's volume, since it is needed again after the
    // pause.
    const float startVolume = MusicVolume();
    co_await CRFadeOut(decreasingTime, startVolume);
    if (platform::MusicPlayer* source = musicSource.Get()) {
        source->Pause();
        // Paused music keeps its level, so the volume a fade-out took away comes back at once.
        source->SetVolume(startVolume);
    }
}

float SoundManager::MusicVolume() const {
    const platform::MusicPlayer* source = musicSource.Get();
    return source ? source->Volume() : 0.0f;
}

platform::Routine SoundManager::CRResumeMusic(float increasingTime) {
    if (platform::MusicPlayer* source = musicSource.Get()) {
        source->UnPause();
        // CRPauseMusic restored the earlier level, so the volume drops to zero together with the
        // unpause and the music rises from silence.
        source->SetVolume(0.0f);
    }
    co_await CRIncreaseVolume(increasingTime);
}

}  // namespace Drovane
