// Runs the engine in the window: real, clamped frame time, paced to the engine's target frame rate.
#pragma once

#include <functional>

#include "platform/scene/Engine.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/SdlWindow.h"

namespace platform {

// Totals of one windowed run.
struct WindowRunStats {
    long long frames = 0;
    double gameSeconds = 0.0;
    double cpuSeconds = 0.0;
    double wallSeconds = 0.0;
};

// Each frame: events, then (unless paused) one tick of the measured frame time, then pacing. While
// the app is paused it waits for events instead of ticking, and the first frame after it resumes
// has a normal frame time.
class WindowLoop {
public:
    // A loop driving `engine` through `window`; attaches the engine to the window.
    WindowLoop(Engine& engine, SdlWindow& window);

    // One pass: returns true when it ticked, false when paused (it waited for events) or quitting.
    bool Step();
    // True once the window closed or quit was requested.
    bool Done() const;

    // Runs until `maxFrames` frames ticked (< 0: no limit), `until` says stop, the window closed
    // or quit was requested; then the app quits (the store flushes) unless the window already did.
    WindowRunStats Run(long long maxFrames = -1, const std::function<bool()>& until = {});

    // How long a paused pass waits for an event, in milliseconds.
    static constexpr int kPausedWaitMs = 100;

private:
    Engine& engine_;
    SdlWindow& window_;
    FramePacer pacer_;
    long long seenResumes_ = 0;
};

}  // namespace platform
