// The windowed frame loop.
#include "platform/sdl/WindowLoop.h"

#include <chrono>

#include "platform/loop/ProcessCpuClock.h"
#include "platform/notify/Notifications.h"

namespace platform {

WindowLoop::WindowLoop(Engine& engine, SdlWindow& window) : engine_(engine), window_(window) {
    window_.Attach(&engine_);
    seenResumes_ = window_.ResumeCount();
    pacer_.Restart(engine_.TargetFrameRate());
}

bool WindowLoop::Done() const { return window_.QuitReceived() || engine_.QuitRequested(); }

bool WindowLoop::Step() {
    if (!window_.PollEvents() || Done()) return false;
    // Reminders come due by the wall clock, paused or not: the paused pass ticks nothing but still
    // wakes by the next fire time.
    Notifications::Pump();
    if (window_.Paused()) {
        window_.WaitEvents(Notifications::WaitBudgetMs(kPausedWaitMs));
        return false;
    }
    if (window_.ResumeCount() != seenResumes_) {
        // Time spent in the background is not game time.
        seenResumes_ = window_.ResumeCount();
        pacer_.Restart(engine_.TargetFrameRate());
    }
    engine_.Tick(pacer_.Begin());
    pacer_.Finish(engine_.TargetFrameRate());
    return true;
}

WindowRunStats WindowLoop::Run(long long maxFrames, const std::function<bool()>& until) {
    WindowRunStats stats;
    const double cpuStart = ProcessCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    const double gameStart = engine_.GameTime();
    pacer_.Restart(engine_.TargetFrameRate());
    while ((maxFrames < 0 || stats.frames < maxFrames) && !Done()) {
        if (until && until()) break;
        if (Step()) ++stats.frames;
    }
    stats.gameSeconds = engine_.GameTime() - gameStart;
    stats.cpuSeconds = ProcessCpuSeconds() - cpuStart;
    stats.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (!window_.QuitReceived()) engine_.Quit();
    return stats;
}

}  // namespace platform
