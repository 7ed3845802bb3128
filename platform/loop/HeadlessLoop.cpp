// The fixed-step loop of headless runs.
#include "platform/loop/HeadlessLoop.h"

#include "platform/loop/ProcessCpuClock.h"
#include "platform/notify/Notifications.h"

namespace platform {

// Ticks the engine by dt_ until the frame limit, a quit request or `until` ends the run, then
// quits the engine and returns what the run took. A negative maxFrames means no limit.
HeadlessRunStats HeadlessLoop::Run(long long maxFrames, const std::function<bool()>& until) {
    engine_.SetScreenSize(540, 960);
    HeadlessRunStats stats;
    const double start = ProcessCpuSeconds();
    const double startTime = engine_.GameTime();
    while ((maxFrames < 0 || stats.frames < maxFrames) && !engine_.QuitRequested()) {
        // Asked before the tick, so a condition that already holds runs no frame.
        if (until && until()) break;
        Notifications::Pump();
        engine_.Tick(dt_);
        ++stats.frames;
    }
    stats.gameSeconds = engine_.GameTime() - startTime;
    stats.cpuSeconds = ProcessCpuSeconds() - start;
    engine_.Quit();
    return stats;
}

}  // namespace platform
