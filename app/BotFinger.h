// The flow bot's finger on the screens: taps a button only once a player could see and reach it.
#pragma once

#include "platform/scene/Engine.h"
#include "platform/scene/Handle.h"
#include "platform/ui/UiFrame.h"

namespace platform {
class UiButton;
}

namespace kombrix {

// Presses a button's centre on one frame and lifts there on the next, through the engine's pointer,
// so the UI's own hit-testing decides what is clicked. A button is tapped only when it is shown,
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
    // Presses `button` this frame if it is ready (`mustRest` false skips the rest test, for a pulsing
    // button); true on the frame of the press.
    bool Tap(const platform::Ref<platform::UiButton>& button, bool mustRest = true);
    // True when the button is shown, usable, faded in, on screen and on top at its centre.
    bool Reachable(const platform::UiButton& button) const;
    // The screen changed: forgets the watched button and the patience; a tap under way still lifts.
    void Forget();

private:
    platform::Engine& engine_;
    const platform::UiButton* watched_ = nullptr;
    platform::UiBox lastRect_;
    int restFrames_ = 0;
    bool down_ = false;
    glm::vec2 at_{0.0f};
    int patience_ = 0;
};

}  // namespace kombrix
