// The fixed-step loop of headless runs.
#include "platform/loop/HeadlessLoop.h"

#include <ctime>

namespace platform {

namespace {
double CpuNow() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
}  // namespace

HeadlessRunStats HeadlessLoop::Run(long long maxFrames, const std::function<bool()>& until) {
    engine_.SetScreenSize(540, 960);
    HeadlessRunStats stats;
    const double start = CpuNow();
    const double startTime = engine_.GameTime();
    while ((maxFrames < 0 || stats.frames < maxFrames) && !engine_.QuitRequested()) {
        if (until && until()) break;
        engine_.Tick(dt_);
        ++stats.frames;
    }
    stats.gameSeconds = engine_.GameTime() - startTime;
    stats.cpuSeconds = CpuNow() - start;
    engine_.Quit();
    return stats;
}

}  // namespace platform
