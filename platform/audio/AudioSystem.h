// The engine's audio: holds the installed backend and who owns the one music channel.
#pragma once

#include <memory>

#include "platform/audio/IAudioBackend.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Handle.h"

namespace platform {

class MusicPlayer;
class RecordingAudioBackend;

// Owns the audio backend (a recording one until another is installed, so headless runs and tests
// always have one) and advances it by real frame time at the end of each frame.
class AudioSystem final : public EngineSubsystem {
public:
    // Made by the engine on first use, with a recording backend installed.
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    // The audio system of the current engine, made on first use.
    static AudioSystem& Get();
    // The audio system of the current engine when it exists (never makes one).
    static AudioSystem* Find();

    // The installed backend.
    IAudioBackend& Backend() const { return *backend_; }
    // Installs a backend; nullptr installs a fresh recording one.
    void InstallBackend(std::unique_ptr<IAudioBackend> backend);
    // The installed backend when it is the recording one, else none.
    RecordingAudioBackend* Recording() const;

    // The music player that started what the music channel plays, or none.
    MusicPlayer* MusicOwner() const;
    void SetMusicOwner(MusicPlayer* player);

    // The app went to the background (true) or came back (false): holds or continues all sound.
    void SetAppPaused(bool paused);

    // Advances the backend by this frame's unscaled time.
    void OnPresent() override;
    // App pause silences every output below the game's own sound state.
    void OnAppPause(bool paused) override { SetAppPaused(paused); }

private:
    Engine& engine_;
    std::unique_ptr<IAudioBackend> backend_;
    Ref<MusicPlayer> musicOwner_;
    bool appPaused_ = false;
};

}  // namespace platform
