// Measures real frame time and holds frames to a target rate.
#pragma once

#include <chrono>

namespace platform {

// One frame clock: Begin() measures the time since the previous frame began (clamped), Finish()
// waits out the rest of the frame at the target rate (sleeping most of it, then spinning briefly).
class FramePacer {
public:
    // Longest frame time ever reported: a stall (debugger, slow disk) must not launch the game forward.
    static constexpr double kMaxFrameSeconds = 1.0 / 3.0;

    // Starts the clock so the next frame measures one normal frame at `targetFps` (1/60 s when ≤ 0).
    void Restart(int targetFps);
    // Marks the start of a frame; returns its frame time in seconds (> 0, at most kMaxFrameSeconds).
    float Begin();
    // Waits until the frame begun last has lasted 1/targetFps; returns at once when targetFps ≤ 0.
    void Finish(int targetFps) const;

private:
    using Clock = std::chrono::steady_clock;
    static Clock::duration Period(int targetFps);
    Clock::time_point frameStart_ = Clock::now();
};

}  // namespace platform
