// Opening the sound device off the main thread and handing the sound state over to it.
#include "app/AsyncAudioBackend.h"

#include <chrono>

namespace kombrix {

AsyncAudioBackend::AsyncAudioBackend(Opener open) : opening_(std::async(std::launch::async, std::move(open))) {}

AsyncAudioBackend::~AsyncAudioBackend() {
    if (opening_.valid()) opening_.wait();
}

void AsyncAudioBackend::WaitForDevice() {
    if (!opening_.valid()) return;
    opening_.wait();
    TakeOver();
}

void AsyncAudioBackend::TakeOver() {
    // get() empties the future, so the handover runs at most once; it also rethrows whatever the
    // opener threw.
    std::unique_ptr<platform::IAudioBackend> device = opening_.get();
    if (!device) return;
    device->SetMusicVolume(standIn_.MusicVolume());
    device->SetMusicMuted(standIn_.MusicMuted());
    if (musicClip_ && (standIn_.MusicPlaying() || standIn_.MusicPaused())) {
        device->PlayMusic(musicClip_, musicLoop_);
        if (standIn_.MusicPaused()) device->PauseMusic();
    }
    if (standIn_.AllPaused()) device->PauseAll();
    device_ = std::move(device);
    musicClip_.reset();
}

void AsyncAudioBackend::PlayOneShot(std::shared_ptr<const platform::AudioClip> clip, float volume) {
    Current().PlayOneShot(std::move(clip), volume);
}

void AsyncAudioBackend::PlayMusic(std::shared_ptr<const platform::AudioClip> clip, bool loop) {
    // The handover needs the clip itself to start the music again, so it is kept only while no
    // device is there.
    if (!device_ && clip) {
        musicClip_ = clip;
        musicLoop_ = loop;
    }
    Current().PlayMusic(std::move(clip), loop);
}

void AsyncAudioBackend::StopMusic() { Current().StopMusic(); }
void AsyncAudioBackend::PauseMusic() { Current().PauseMusic(); }
void AsyncAudioBackend::ResumeMusic() { Current().ResumeMusic(); }
void AsyncAudioBackend::SetMusicVolume(float volume) { Current().SetMusicVolume(volume); }
void AsyncAudioBackend::SetMusicMuted(bool muted) { Current().SetMusicMuted(muted); }
bool AsyncAudioBackend::MusicPlaying() const { return Current().MusicPlaying(); }
bool AsyncAudioBackend::MusicPaused() const { return Current().MusicPaused(); }
void AsyncAudioBackend::PauseAll() { Current().PauseAll(); }
void AsyncAudioBackend::ResumeAll() { Current().ResumeAll(); }

void AsyncAudioBackend::Update(float seconds) {
    // A zero wait only polls, so the frame never blocks here. Taking over first gives the new
    // device this same Update.
    if (opening_.valid() && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) TakeOver();
    Current().Update(seconds);
}

}  // namespace kombrix
