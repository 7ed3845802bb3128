// A hidden offscreen window with an engine attached, and helpers that push SDL events as a device would.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/sdl/SdlWindow.h"

namespace kxsdl {

// Hears the app's pause, resume and quit.
class LifecycleProbe : public platform::Behaviour<LifecycleProbe> {
public:
    std::vector<bool> pauses;
    int quits = 0;
    void OnAppPause(bool paused) override { pauses.push_back(paused); }
    void OnAppQuit() override { ++quits; }
};

class OffscreenWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Never a real display: offscreen GL through EGL, and no sound device.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        window = std::make_unique<platform::SdlWindow>(platform::WindowOptions{.hidden = true});
        ASSERT_TRUE(window->Ok()) << window->Error();
        window->Attach(&engine);
        engine.SetFlushHook([this] { ++flushes; });
        probe = engine.CreateObject("Probe")->AddComponent<LifecycleProbe>();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        window->Attach(nullptr);
        window.reset();
    }

    void PushWindowEvent(Uint8 which) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window->WindowId();
        e.window.event = which;
        SDL_PushEvent(&e);
    }
    void PushType(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    // A left-button press or release at a window position, from the mouse or synthesised from a touch.
    void PushButton(bool down, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = window->WindowId();
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void PushMotion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window->WindowId();
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    // The raw finger event a touch screen sends alongside SDL's synthesised mouse event.
    void PushFinger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 1;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.windowID = window->WindowId();
        SDL_PushEvent(&e);
    }

    platform::Engine engine;
    std::unique_ptr<platform::SdlWindow> window;
    LifecycleProbe* probe = nullptr;
    int flushes = 0;
};

}  // namespace kxsdl
