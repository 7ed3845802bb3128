// The page's canvas: its WebGL 2 context, touch and mouse input, pause and quit, size, and the frame loop.
#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/input/Input.h"

namespace platform {

class Engine;

// One canvas with its WebGL 2 context. The first finger down is the engine's one pointer until it
// lifts (other fingers are ignored); a mouse feeds the same pointer. Touches are taken from the page
// (no scrolling, no emulated mouse after them). Hiding the page pauses the engine, showing it
// resumes, and leaving it (page hide) quits, so the store flushes. Its drawing buffer follows the
// canvas's CSS size times the device pixel ratio.
class WebCanvas {
public:
    // Opens WebGL 2 on the element `selector` (a CSS selector) and makes it current.
    explicit WebCanvas(std::string selector = "#canvas");
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // True when the WebGL 2 context opened; else Error() says why.
    bool Ok() const { return context_ > 0; }
    const std::string& Error() const { return error_; }

    // The engine events go to (nullptr: none); its screen size becomes the drawing buffer's at once.
    void Attach(Engine* engine);
    // Where pointer events go instead of the attached engine (empty: back to the engine).
    void SetPointerSink(std::function<void(const PointerEvent&)> sink) { sink_ = std::move(sink); }

    // True while the page is hidden.
    bool Paused() const { return paused_; }
    // True once the page was left; the attached engine has then quit.
    bool QuitReceived() const { return quit_; }
    // Counts resumes; a loop restarts its frame clock when this changes.
    long long ResumeCount() const { return resumes_; }
    // Drawing-buffer size in pixels.
    glm::ivec2 DrawableSize() const { return drawable_; }

    // Re-reads the canvas's CSS size and the pixel ratio; resizes the drawing buffer when they changed.
    void SyncSize();
    // A CSS position on the canvas (top-left origin) as a drawing-buffer pixel with the origin at the
    // bottom left; positions are pixel centres, scaled by buffer / CSS size.
    static glm::vec2 ToDrawable(double x, double y, const glm::dvec2& cssSize, const glm::ivec2& drawable);
    // The CSS position on this canvas (top-left origin) that ToDrawable takes to the drawing-buffer pixel `at`.
    glm::dvec2 ToCss(glm::vec2 at) const;

    // Calls `frame` with the seconds since the previous call once per display frame, forever (the
    // browser owns the loop); `frame` answering false ends it. Call last in main.
    static void RunFrames(std::function<bool(double seconds)> frame);

    // Handlers for the browser's callbacks (public for them only).
    void OnPointer(PointerEvent::Type type, double x, double y);
    void OnTouch(int eventType, const void* touchEvent);
    void OnVisibility(bool hidden);
    void OnPageHide();
    void OnResize() { sizeDirty_ = true; }

private:
    std::string selector_;
    std::string error_;
    int context_ = 0;
    Engine* engine_ = nullptr;
    std::function<void(const PointerEvent&)> sink_;
    glm::dvec2 css_{0.0, 0.0};
    glm::ivec2 drawable_{0, 0};
    long touchId_ = -1;  // the finger that is the pointer, or -1
    bool mouseDown_ = false;
    bool paused_ = false;
    bool quit_ = false;
    bool sizeDirty_ = true;
    long long resumes_ = 0;
};

}  // namespace platform
