// Backend ownership and the per-frame audio clock.
#include "platform/audio/AudioSystem.h"

#include "platform/audio/MusicPlayer.h"
#include "platform/audio/RecordingAudioBackend.h"

namespace platform {

// Holds one backend at all times, starting with a recording one, and passes it app pauses and each
// frame's unscaled time. Music players register here as owner of the music channel, and that claim
// lasts only as long as the backend it was made on.
AudioSystem::AudioSystem(Engine& engine) : engine_(engine), backend_(std::make_unique<RecordingAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Get() { return Engine::Current().GetSubsystem<AudioSystem>(); }

AudioSystem* AudioSystem::Find() {
    return Engine::HasCurrent() ? Engine::Current().FindSubsystem<AudioSystem>() : nullptr;
}

void AudioSystem::InstallBackend(std::unique_ptr<IAudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
    // The new backend has not been given the owner's music, so no player may keep control of its
    // channel.
    musicOwner_.Reset();
    // A backend installed during an app pause missed the PauseAll call and must be told again.
    if (appPaused_) backend_->PauseAll();
}

RecordingAudioBackend* AudioSystem::Recording() const { return dynamic_cast<RecordingAudioBackend*>(backend_.get()); }

MusicPlayer* AudioSystem::MusicOwner() const { return musicOwner_.Get(); }

void AudioSystem::SetMusicOwner(MusicPlayer* player) { musicOwner_ = Ref<MusicPlayer>(player); }

void AudioSystem::SetAppPaused(bool paused) {
    if (appPaused_ == paused) return;
    appPaused_ = paused;
    if (paused) {
        backend_->PauseAll();
    } else {
        backend_->ResumeAll();
    }
}

void AudioSystem::OnPresent() { backend_->Update(engine_.UnscaledDeltaTime()); }

}  // namespace platform
