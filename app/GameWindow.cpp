// Equips engines for the window: one renderer and one sound output per engine, all on the one context.
#include "app/GameWindow.h"

#include <memory>

#include "app/AsyncAudioBackend.h"
#include "app/FirstPresentMark.h"
#include "app/StartupTrace.h"
#include "platform/audio/AudioSystem.h"
#include "platform/gl/GlRenderBackend.h"
#include "platform/os/Paths.h"
#include "platform/render/RenderWorld.h"
#include "platform/sdl/SdlAudioBackend.h"

namespace kombrix {

bool GameWindow::Equip(platform::Engine& engine, std::string& error) {
    window_.MakeCurrent();
    window_.Attach(&engine);
    // Probing the sound drivers can take a tenth of a second: it runs while the renderer starts up.
    auto sound = std::make_unique<AsyncAudioBackend>(platform::CreateSdlAudioBackend);
    // The linked shader programs are kept in the cache folder, so later starts skip compiling them.
    auto renderer = std::make_unique<platform::GlRenderBackend>([this] { window_.SwapBuffers(); },
                                                                platform::Paths::CacheDir() / "programs");
    if (!renderer->Ok()) {
        error = "the OpenGL renderer cannot draw in this window";
        return false;
    }
    engine.GetSubsystem<platform::RenderWorld>().SetBackend(std::move(renderer));
    StartupTrace::Mark("GL renderer built");
    engine.GetSubsystem<platform::AudioSystem>().InstallBackend(std::move(sound));
    engine.GetSubsystem<FirstPresentMark>();
    return true;
}

}  // namespace kombrix
