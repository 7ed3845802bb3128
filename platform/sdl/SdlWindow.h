// The game's window: an SDL2 window with an OpenGL 3.3 core context, and the event pump that feeds the engine.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/input/Input.h"

struct SDL_Window;
union SDL_Event;

namespace platform {

class Engine;

// How the window opens.
struct WindowOptions {
    int width = 540;  // window size in screen coordinates (portrait by default)
    int height = 960;
    bool fullscreen = false;  // desktop fullscreen (the size is then the desktop's)
    bool hidden = false;      // never shown (scripts, tests)
    int msaaSamples = 0;      // samples of a multisampled framebuffer (0: off); kept only on a hardware renderer
    std::string title = "Kombrix";
};

// One window with its GL context. Mouse and touch feed the engine's one pointer exactly once each:
// touches arrive as SDL's synthesised mouse events, raw finger events are ignored, and mouse events
// never become touches. Pause, resume and quit of the app reach the attached engine. SDL's text input
// runs only while a UI text field is focused; typing, backspace, return and Ctrl+V (the clipboard's
// text) then reach the engine as keyboard actions.
class SdlWindow {
public:
    // Starts SDL's video and events only, opens the window and makes its context current.
    explicit SdlWindow(const WindowOptions& options = {});
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // True when the window and its context are open; else Error() says why.
    bool Ok() const { return window_ != nullptr && context_ != nullptr; }
    const std::string& Error() const { return error_; }

    // The engine events go to (nullptr: none); its screen size becomes the drawable size at once.
    void Attach(Engine* engine);
    Engine* Attached() const { return engine_; }
    // Where pointer events go instead of the attached engine (empty: back to the engine).
    void SetPointerSink(std::function<void(const PointerEvent&)> sink) { sink_ = std::move(sink); }

    // Handles every pending event; returns false once the app was asked to quit.
    bool PollEvents();
    // Waits up to `timeoutMs` for an event, then handles whatever is pending; false once quit.
    bool WaitEvents(int timeoutMs);
    // Handles one event (PollEvents and WaitEvents use it).
    void HandleEvent(const SDL_Event& event);

    // True once a quit (window closed, SDL_QUIT) arrived; the attached engine has then quit.
    bool QuitReceived() const { return quit_; }
    // True while the app is in the background (minimised, focus lost, sent to the background).
    bool Paused() const { return paused_; }
    // Counts resumes; the loop restarts its frame clock when this changes.
    long long ResumeCount() const { return resumes_; }

    // Shows the drawn frame.
    void SwapBuffers();
    // Makes the window's context current on this thread.
    void MakeCurrent();
    // SDL's id of the window (events carry it).
    uint32_t WindowId() const;
    // Drawable size in pixels (can exceed the window size on high-DPI screens).
    glm::ivec2 DrawableSize() const;
    // Window size in screen coordinates.
    glm::ivec2 WindowSize() const;
    // Samples per pixel of the window's framebuffer (0: not multisampled).
    int Samples() const { return samples_; }

    // A window position (top-left origin, screen coordinates) as a drawable pixel with the origin at
    // the bottom left; positions are pixel centres, scaled by drawable / window size.
    static glm::vec2 ToDrawable(int x, int y, const glm::ivec2& windowSize, const glm::ivec2& drawableSize);

private:
    // Creates the window and its context with the GL attributes set so far; false with error_ set.
    bool OpenWindow(const WindowOptions& options);
    // Destroys the context and the window, if any.
    void CloseWindow();
    void SetPaused(bool paused);
    void PushPointer(PointerEvent::Type type, int x, int y);
    void SyncScreenSize();
    void SyncTextInput();
    void PushText(TextEvent::Type type, const char* text);
    void PasteClipboard();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlStarted_ = false;
    std::string error_;
    Engine* engine_ = nullptr;
    std::function<void(const PointerEvent&)> sink_;
    bool quit_ = false;
    bool paused_ = false;
    bool textInput_ = false;
    long long resumes_ = 0;
    int samples_ = 0;
};

}  // namespace platform
