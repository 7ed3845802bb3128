// The SDL2 window, its GL context, and the translation of SDL events into the engine's input and lifecycle.
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <string>

#include "platform/gl/Multisampling.h"
#include "platform/scene/Engine.h"
#include "platform/sdl/SdlAudioDrivers.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTextField.h"

namespace platform {

namespace {
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
}  // namespace

SdlWindow::SdlWindow(const WindowOptions& options) {
    // Touches come in as mouse events and mouse events never as touches, so each press arrives once.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // The sound device opens later on a worker thread; its driver order is set here, where SDL starts.
    SdlAudioDrivers::PreferSoundServers();
    // Without a display SDL would probe Wayland noisily and settle on drawing nowhere.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!(asked && *asked) && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        error_ = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return;
    }
    // Joysticks, haptics and controllers stay off: probing them costs up to a second at start.
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        error_ = std::string("cannot start SDL video: ") + SDL_GetError();
        return;
    }
    sdlStarted_ = true;
    // SDL falls back to drawing nowhere when no display answers; that is no window unless asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool nowhere = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (nowhere && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        error_ = "no display: SDL found only its offscreen driver";
        return;
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // Multisampling is asked for first and dropped again where it cannot be had or the renderer is software,
    // so a driver without it still opens the plain window.
    const int asking = options.msaaSamples > 1 ? options.msaaSamples : 0;
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, asking > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, asking);
    bool opened = OpenWindow(options);
    if (asking > 0) {
        const char* renderer = nullptr;
        if (opened) renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string name = renderer ? renderer : "";
        if (!opened || Multisampling::SamplesFor(asking, name) == 0) {
            if (opened)
                std::fprintf(stderr, "kombrix: multisampling off: %s draws in software\n",
                             name.empty() ? "the GL renderer" : name.c_str());
            else
                std::fprintf(stderr, "kombrix: no %dx multisampled window (%s); drawing without multisampling\n",
                             asking, error_.c_str());
            CloseWindow();
            error_.clear();
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
            opened = OpenWindow(options);
        } else {
            // The driver may have granted fewer samples than asked for.
            SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples_);
        }
    }
    if (!opened) return;
    // The loop paces frames itself; a swap that waits for the display as well would halve the rate
    // whenever a frame just misses a refresh.
    SDL_GL_SetSwapInterval(0);
    // SDL starts with text input on; it runs only while a text field has the focus.
    SDL_StopTextInput();
}

bool SdlWindow::OpenWindow(const WindowOptions& options) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) {
        error_ = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    return true;
}

void SdlWindow::CloseWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
}

SdlWindow::~SdlWindow() {
    if (textInput_) SDL_StopTextInput();
    CloseWindow();
    if (sdlStarted_) SDL_QuitSubSystem(kSubsystems);
}

void SdlWindow::Attach(Engine* engine) {
    engine_ = engine;
    SyncScreenSize();
}

uint32_t SdlWindow::WindowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

glm::ivec2 SdlWindow::DrawableSize() const {
    glm::ivec2 size{0, 0};
    if (window_) SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

glm::ivec2 SdlWindow::WindowSize() const {
    glm::ivec2 size{0, 0};
    if (window_) SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

glm::vec2 SdlWindow::ToDrawable(int x, int y, const glm::ivec2& windowSize, const glm::ivec2& drawableSize) {
    const float sx = windowSize.x > 0 ? static_cast<float>(drawableSize.x) / static_cast<float>(windowSize.x) : 1.0f;
    const float sy = windowSize.y > 0 ? static_cast<float>(drawableSize.y) / static_cast<float>(windowSize.y) : 1.0f;
    return {(static_cast<float>(x) + 0.5f) * sx,
            static_cast<float>(drawableSize.y) - (static_cast<float>(y) + 0.5f) * sy};
}

void SdlWindow::SwapBuffers() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void SdlWindow::MakeCurrent() {
    if (Ok()) SDL_GL_MakeCurrent(window_, context_);
}

bool SdlWindow::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    SyncTextInput();
    return !quit_;
}

bool SdlWindow::WaitEvents(int timeoutMs) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeoutMs)) HandleEvent(event);
    return PollEvents();
}

void SdlWindow::SyncScreenSize() {
    if (!engine_ || !window_) return;
    const glm::ivec2 size = DrawableSize();
    if (size.x > 0 && size.y > 0) engine_->SetScreenSize(size.x, size.y);
}

void SdlWindow::SyncTextInput() {
    const UiSystem* ui = engine_ ? engine_->FindSubsystem<UiSystem>() : nullptr;
    const bool wanted = ui && ui->FocusedTextField() != nullptr;
    if (wanted == textInput_) return;
    textInput_ = wanted;
    if (wanted)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void SdlWindow::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    if (!paused) ++resumes_;
    if (engine_) engine_->SetPaused(paused);
}

void SdlWindow::PushPointer(PointerEvent::Type type, int x, int y) {
    const PointerEvent e{type, ToDrawable(x, y, WindowSize(), DrawableSize())};
    if (sink_)
        sink_(e);
    else if (engine_)
        engine_->PushPointerEvent(e);
}

void SdlWindow::PushText(TextEvent::Type type, const char* text) {
    if (engine_) engine_->PushTextEvent({type, text});
}

void SdlWindow::PasteClipboard() {
    if (!SDL_HasClipboardText()) return;
    // SDL hands out its own copy (an empty one on failure), which must go back to SDL_free.
    char* text = SDL_GetClipboardText();
    if (!text) return;
    PushText(TextEvent::Type::Text, text);
    SDL_free(text);
}

void SdlWindow::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            if (!quit_) {
                quit_ = true;
                if (engine_) engine_->Quit();
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
        case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST: SetPaused(true); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED: SetPaused(false); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: SyncScreenSize(); break;
                case SDL_WINDOWEVENT_CLOSE: {
                    SDL_Event quit{};
                    quit.type = SDL_QUIT;
                    HandleEvent(quit);
                    break;
                }
                default: break;
            }
            break;
        // Finger events are ignored: SDL already turns the first finger into mouse events.
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT)
                PushPointer(PointerEvent::Type::Press, event.button.x, event.button.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
                PushPointer(PointerEvent::Type::Release, event.button.x, event.button.y);
            break;
        case SDL_MOUSEMOTION: PushPointer(PointerEvent::Type::Move, event.motion.x, event.motion.y); break;
        case SDL_TEXTINPUT: PushText(TextEvent::Type::Text, event.text.text); break;
        case SDL_KEYDOWN: {
            // Keys only edit while a field is focused, which is also while SDL's text input runs.
            if (!textInput_) break;
            const SDL_Keycode key = event.key.keysym.sym;
            const bool command = (event.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
            if (key == SDLK_BACKSPACE)
                PushText(TextEvent::Type::Backspace, "");
            else if (key == SDLK_RETURN || key == SDLK_KP_ENTER)
                PushText(TextEvent::Type::Submit, "");
            else if (key == SDLK_v && command)
                PasteClipboard();
            break;
        }
        default: break;
    }
}

}  // namespace platform
