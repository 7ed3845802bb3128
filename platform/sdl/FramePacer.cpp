// Frame timing on the steady clock: measured, clamped, and paced by sleep then spin.
#include "platform/sdl/FramePacer.h"

#include <algorithm>
#include <thread>

namespace platform {

namespace {
// Sleeps overshoot by up to a millisecond or two; the last stretch is spun.
constexpr auto kSpinWindow = std::chrono::microseconds(1500);
}  // namespace

FramePacer::Clock::duration FramePacer::Period(int targetFps) {
    const int fps = targetFps > 0 ? targetFps : 60;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
}

void FramePacer::Restart(int targetFps) { frameStart_ = Clock::now() - Period(targetFps); }

float FramePacer::Begin() {
    const Clock::time_point now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - frameStart_).count();
    frameStart_ = now;
    return static_cast<float>(std::clamp(seconds, 1e-6, kMaxFrameSeconds));
}

void FramePacer::Finish(int targetFps) const {
    if (targetFps <= 0) return;
    const Clock::time_point deadline = frameStart_ + Period(targetFps);
    const Clock::time_point sleepUntil = deadline - kSpinWindow;
    if (Clock::now() < sleepUntil) std::this_thread::sleep_until(sleepUntil);
    while (Clock::now() < deadline) std::this_thread::yield();
}

}  // namespace platform
