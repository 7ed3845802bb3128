// The flow bot's finger on the screens: taps a button only once a player could see and reach it.
#pragma once

#include "platform/scene/Engine.h"
#include "platform/scene/Handle.h"
#include "platform/ui/UiFrame.h"

namespace platform {
class UiSelectable;
}

namespace kombrix {

// Presses a control's centre on one frame and lifts there on the next, through the engine's pointer,
// so the UI's own hit-testing decides what is clicked; or holds the finger down and slides it, for a
// swipe. A button is tapped only when it is shown,
// usable, fully faded in, inside the screen, at rest (its entry animation over) and the control a
// press at its centre reaches; after a tap the finger waits before it taps anything again, so a
// screen that reacts a little later (a scene change 0.25 s on) is not tapped twice.
class BotFinger {
public:
    // Calls a button must keep still before it is tapped.
    static constexpr int kRestFrames = 3;
    // Frames after a tap before the next one.
    static constexpr int kPatienceFrames = 60;

    // A finger that pushes its pointer events into `engine`.
    explicit BotFinger(platform::Engine& engine) : engine_(engine) {}
    // Call once before every tick. Lifts a finger pressed last frame; true while that or the
    // patience after a tap still runs (then nothing else should be tapped this frame).
    bool Busy();
    // Presses `control` (a button, a text field) this frame if it is ready (`mustRest` false skips
    // the rest test, for a pulsing button); true on the frame of the press.
    template <class T>
    bool Tap(const platform::Ref<T>& control, bool mustRest = true) {
        return TapControl(control.Get(), mustRest);
    }
    // True when the control is shown, usable, faded in, on screen and on top at its centre.
    bool Reachable(const platform::UiSelectable& control) const;
    // Puts the finger down at `at` (window pixels) or, while it is down, slides it there; no tap
    // happens until it is lifted. False when a tap is still under way.
    bool Hold(glm::vec2 at);
    // Lifts a held finger where it is.
    void Lift();
    // True while the finger is held down by Hold.
    bool Holding() const { return holding_; }
    // The screen changed: forgets the watched button and the patience; a tap under way still lifts.
    void Forget();

private:
    bool TapControl(const platform::UiSelectable* control, bool mustRest);

    platform::Engine& engine_;
    const platform::UiSelectable* watched_ = nullptr;
    platform::UiBox lastRect_;
    int restFrames_ = 0;
    bool down_ = false;     // pressed by a tap: lifts on the next frame
    bool holding_ = false;  // pressed by Hold: stays down until Lift
    glm::vec2 at_{0.0f};
    int patience_ = 0;
};

}  // namespace kombrix
