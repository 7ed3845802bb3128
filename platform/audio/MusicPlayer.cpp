// Music playback through the single music channel.
#include "platform/audio/MusicPlayer.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"

namespace platform {

// Plays music only while this player is the owner recorded in AudioSystem. Play claims ownership,
// and every other control checks it first, so a player that lost the channel cannot disturb the
// new owner's music. Volume and mute are stored even without ownership and reach the backend at
// the next Play. The ownership check uses Find, so asking never creates the audio system.
bool MusicPlayer::OwnsChannel() const {
    const AudioSystem* audio = AudioSystem::Find();
    return audio && audio->MusicOwner() == this;
}

void MusicPlayer::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (OwnsChannel()) AudioSystem::Get().Backend().SetMusicVolume(volume_);
}

void MusicPlayer::SetMute(bool mute) {
    mute_ = mute;
    if (OwnsChannel()) AudioSystem::Get().Backend().SetMusicMuted(mute_);
}

void MusicPlayer::Play() {
    if (!clip || !IsActiveAndEnabled()) return;
    AudioSystem& audio = AudioSystem::Get();
    audio.SetMusicOwner(this);
    IAudioBackend& b = audio.Backend();
    // The channel may still carry the previous owner's volume and mute, so both are replaced
    // before the clip starts.
    b.SetMusicVolume(volume_);
    b.SetMusicMuted(mute_);
    b.PlayMusic(clip, loop);
}

void MusicPlayer::Stop() {
    if (OwnsChannel()) AudioSystem::Get().Backend().StopMusic();
}

void MusicPlayer::Pause() {
    if (OwnsChannel()) AudioSystem::Get().Backend().PauseMusic();
}

void MusicPlayer::UnPause() {
    if (OwnsChannel()) AudioSystem::Get().Backend().ResumeMusic();
}

bool MusicPlayer::IsPlaying() const { return OwnsChannel() && AudioSystem::Get().Backend().MusicPlaying(); }

bool MusicPlayer::IsPaused() const { return OwnsChannel() && AudioSystem::Get().Backend().MusicPaused(); }

void MusicPlayer::OnDisabled() {
    if (!OwnsChannel()) return;
    AudioSystem& audio = AudioSystem::Get();
    audio.Backend().StopMusic();
    audio.SetMusicOwner(nullptr);
}

}  // namespace platform
