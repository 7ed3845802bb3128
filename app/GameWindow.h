// The app's one window, and what every engine shown in it needs: the GL renderer and the sound device.
#pragma once

#include <string>

#include "platform/scene/Engine.h"
#include "platform/sdl/SdlWindow.h"

namespace kombrix {

// Opens the window; Equip puts an engine on it (renderer, audio, screen size, events).
class GameWindow {
public:
    explicit GameWindow(const platform::WindowOptions& options) : window_(options) {}

    // True when the window and its GL context opened; else Error() says why.
    bool Ok() const { return window_.Ok(); }
    const std::string& Error() const { return window_.Error(); }
    platform::SdlWindow& Window() { return window_; }

    // Attaches `engine` to the window and installs the GL renderer and SDL audio in it; false with a
    // message in `error` when the renderer cannot draw with this context. Call before loading a scene.
    bool Equip(platform::Engine& engine, std::string& error);

private:
    platform::SdlWindow window_;
};

}  // namespace kombrix
