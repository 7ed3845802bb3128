// The canvas backend on Emscripten's browser API: WebGL 2, touch and mouse, visibility, resize, the frame loop.
#include "platform/web/WebCanvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/scene/Engine.h"

// Leaving the page is the app's quit; a page restored from the back-forward cache starts afresh.
// clang-format off
EM_JS(void, kombrix_listen_for_page_hide, (), {
    window.addEventListener("pagehide", function() { Module["_kombrix_page_hidden"](); });
    window.addEventListener("pageshow", function(e) { if (e.persisted) location.reload(); });
});
// clang-format on

namespace platform {

namespace {

// Set only once a context has opened and cleared by that canvas's destructor. The page-hide
// listener is never removed, so a null here is what makes a late call do nothing.
WebCanvas* g_canvas = nullptr;  // the page has one canvas; page hide reaches it through here

EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void* self) {
    static_cast<WebCanvas*>(self)->OnTouch(type, e);
    return EM_TRUE;  // the page neither scrolls nor zooms, and no mouse events are emulated after it
}

EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* self) {
    // Only the primary button presses and releases. Moves skip the button test, so the pointer
    // also moves with no button held.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    const PointerEvent::Type kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? PointerEvent::Type::Press
                                    : type == EMSCRIPTEN_EVENT_MOUSEUP ? PointerEvent::Type::Release
                                                                       : PointerEvent::Type::Move;
    static_cast<WebCanvas*>(self)->OnPointer(kind, static_cast<double>(e->targetX), static_cast<double>(e->targetY));
    return EM_TRUE;
}

EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    static_cast<WebCanvas*>(self)->OnVisibility(e->hidden != 0);
    return EM_FALSE;
}

EM_BOOL Resize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<WebCanvas*>(self)->OnResize();
    return EM_FALSE;
}

// Points every browser callback of the canvas at `self`, or (nullptr) takes them all away.
void Listen(const char* target, WebCanvas* self) {
    // The same calls register and remove: a null callback takes the handler off its target.
    // Anything added here is therefore also undone by the destructor, which matters because the
    // browser holds `self` as a raw pointer.
    const bool on = self != nullptr;
    emscripten_set_touchstart_callback(target, self, EM_TRUE, on ? Touch : nullptr);
    emscripten_set_touchmove_callback(target, self, EM_TRUE, on ? Touch : nullptr);
    emscripten_set_touchend_callback(target, self, EM_TRUE, on ? Touch : nullptr);
    emscripten_set_touchcancel_callback(target, self, EM_TRUE, on ? Touch : nullptr);
    emscripten_set_mousedown_callback(target, self, EM_TRUE, on ? Mouse : nullptr);
    emscripten_set_mousemove_callback(target, self, EM_TRUE, on ? Mouse : nullptr);
    // Listened for on the window, not the canvas, so a drag that ends outside the canvas still
    // gets its release. OnPointer drops the releases whose press was never seen.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, on ? Mouse : nullptr);
    emscripten_set_visibilitychange_callback(self, EM_FALSE, on ? Visibility : nullptr);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, on ? Resize : nullptr);
}

// Holds the callable for as long as the loop runs, since Frame takes no argument and RunFrames has
// no object to keep it in.
std::function<bool(double)>& FrameFunction() {
    static std::function<bool(double)> frame;
    return frame;
}

double g_lastFrameMs = -1.0;

void Frame() {
    const double now = emscripten_get_now();
    // A negative last time marks the first frame, which gets 0 seconds; after that, 1000 ms then
    // 1016 ms gives 0.016.
    const double seconds = g_lastFrameMs < 0.0 ? 0.0 : (now - g_lastFrameMs) / 1000.0;
    g_lastFrameMs = now;
    if (!FrameFunction()(seconds)) emscripten_cancel_main_loop();
}

}  // namespace

WebCanvas::WebCanvas(std::string selector) : selector_(std::move(selector)) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector_.c_str(), &attributes);
    // On failure context_ stays 0 and nothing is registered, so Ok() is false, SyncSize returns at
    // once and the destructor has nothing to undo.
    if (context <= 0) {
        error_ = "this browser offers no WebGL 2 on " + selector_;
        return;
    }
    emscripten_webgl_make_context_current(context);
    context_ = static_cast<int>(context);
    g_canvas = this;
    Listen(selector_.c_str(), this);
    kombrix_listen_for_page_hide();
    // Must follow the assignment of context_, because SyncSize does nothing without a context.
    SyncSize();
}

WebCanvas::~WebCanvas() {
    if (g_canvas == this) g_canvas = nullptr;
    if (context_ > 0) {
        Listen(selector_.c_str(), nullptr);
        emscripten_webgl_destroy_context(context_);
    }
}

void WebCanvas::Attach(Engine* engine) {
    engine_ = engine;
    // Brings a newly attached engine up to date with a pause or size that came before it; a size
    // still at zero is not passed on.
    if (engine_) {
        if (paused_) engine_->SetPaused(true);
        if (drawable_.x > 0 && drawable_.y > 0) engine_->SetScreenSize(drawable_.x, drawable_.y);
    }
}

void WebCanvas::SyncSize() {
    // A browser resize only sets sizeDirty_, so the new size takes effect at the next SyncSize
    // call and calls in between cost almost nothing.
    if (!sizeDirty_ || context_ <= 0) return;
    sizeDirty_ = false;
    double width = 0.0, height = 0.0;
    emscripten_get_element_css_size(selector_.c_str(), &width, &height);
    // A ratio below 1 counts as 1, so the buffer is never smaller than the CSS size. A 400x300
    // canvas at ratio 2 gets an 800x600 buffer.
    const double ratio = std::max(emscripten_get_device_pixel_ratio(), 1.0);
    const glm::ivec2 drawable{static_cast<int>(std::lround(width * ratio)),
                              static_cast<int>(std::lround(height * ratio))};
    css_ = {width, height};
    // css_ is already updated, so pointer mapping follows the new CSS size even when the buffer
    // keeps its own. A canvas with no area keeps its last buffer.
    if (drawable.x <= 0 || drawable.y <= 0 || drawable == drawable_) return;
    drawable_ = drawable;
    emscripten_set_canvas_element_size(selector_.c_str(), drawable_.x, drawable_.y);
    if (engine_) engine_->SetScreenSize(drawable_.x, drawable_.y);
}

// The half moves to the pixel's centre before scaling, and y is flipped. With CSS 400x300 and a
// buffer of 800x600, (0, 0) becomes (1, 599). A CSS side of zero scales by 1 instead of dividing
// by zero.
glm::vec2 WebCanvas::ToDrawable(double x, double y, const glm::dvec2& cssSize, const glm::ivec2& drawable) {
    const double sx = cssSize.x > 0.0 ? static_cast<double>(drawable.x) / cssSize.x : 1.0;
    const double sy = cssSize.y > 0.0 ? static_cast<double>(drawable.y) / cssSize.y : 1.0;
    return {static_cast<float>((x + 0.5) * sx), static_cast<float>(static_cast<double>(drawable.y) - (y + 0.5) * sy)};
}

// Undoes ToDrawable step by step, so the two must change together: (1, 599) in the same 800x600
// buffer goes back to (0, 0).
glm::dvec2 WebCanvas::ToCss(glm::vec2 at) const {
    const double sx = css_.x > 0.0 ? static_cast<double>(drawable_.x) / css_.x : 1.0;
    const double sy = css_.y > 0.0 ? static_cast<double>(drawable_.y) / css_.y : 1.0;
    return {static_cast<double>(at.x) / sx - 0.5,
            (static_cast<double>(drawable_.y) - static_cast<double>(at.y)) / sy - 0.5};
}

void WebCanvas::OnPointer(PointerEvent::Type type, double x, double y) {
    if (type == PointerEvent::Type::Press) mouseDown_ = true;
    if (type == PointerEvent::Type::Release) {
        if (!mouseDown_) return;  // a button let go elsewhere after it went down off the canvas
        mouseDown_ = false;
    }
    const PointerEvent e{type, ToDrawable(x, y, css_, drawable_)};
    // A sink takes events away from the engine entirely; with neither set, the event is dropped.
    if (sink_)
        sink_(e);
    else if (engine_)
        engine_->PushPointerEvent(e);
}

void WebCanvas::OnTouch(int eventType, const void* touchEvent) {
    const EmscriptenTouchEvent& e = *static_cast<const EmscriptenTouchEvent*>(touchEvent);
    for (int i = 0; i < e.numTouches; ++i) {
        const EmscriptenTouchPoint& t = e.touches[i];
        // The list also holds fingers that did not cause this event, and those are passed over.
        if (!t.isChanged) continue;
        const double x = static_cast<double>(t.targetX), y = static_cast<double>(t.targetY);
        // The first finger claims touchId_, and later ones match no branch until it lifts or is
        // cancelled.
        if (eventType == EMSCRIPTEN_EVENT_TOUCHSTART && touchId_ < 0) {
            touchId_ = t.identifier;
            mouseDown_ = false;
            OnPointer(PointerEvent::Type::Press, x, y);
        } else if (t.identifier == touchId_ && eventType == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            OnPointer(PointerEvent::Type::Move, x, y);
        } else if (t.identifier == touchId_ &&
                   (eventType == EMSCRIPTEN_EVENT_TOUCHEND || eventType == EMSCRIPTEN_EVENT_TOUCHCANCEL)) {
            touchId_ = -1;
            // OnPointer ignores a release while mouseDown_ is false, and a mouse release during
            // the touch may have cleared it; setting it lets the finger's release through.
            mouseDown_ = true;
            OnPointer(PointerEvent::Type::Release, x, y);
        }
    }
}

void WebCanvas::OnVisibility(bool hidden) {
    // Repeated reports of the same state are ignored, so resumes_ grows only on a real change from
    // hidden to shown. After quitting, the engine is no longer paused or resumed.
    if (hidden == paused_ || quit_) return;
    paused_ = hidden;
    if (!hidden) ++resumes_;
    if (engine_) engine_->SetPaused(hidden);
}

void WebCanvas::OnPageHide() {
    if (quit_) return;
    quit_ = true;
    if (engine_) engine_->Quit();
}

void WebCanvas::RunFrames(std::function<bool(double seconds)> frame) {
    FrameFunction() = std::move(frame);
    g_lastFrameMs = -1.0;
    // A rate of 0 runs Frame on the browser's animation frames. EM_TRUE makes this call not return
    // to its caller, so whatever the loop needs must be set up before it.
    emscripten_set_main_loop(Frame, 0, EM_TRUE);
}

}  // namespace platform

// Called from the page's script by its exported name, so it needs C linkage and must be kept by
// the linker though no C++ code calls it.
extern "C" EMSCRIPTEN_KEEPALIVE void kombrix_page_hidden() {
    if (platform::g_canvas) platform::g_canvas->OnPageHide();
}
