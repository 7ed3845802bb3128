// The frame trace's file: opened once, one flushed line per frame.
#include "app/FrameTrace.h"

#include <cerrno>
#include <cstring>

#include "app/LevelWatch.h"

namespace kombrix {

FrameTrace::FrameTrace(const std::filesystem::path& path) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error_ = "cannot write the frame trace to " + path.string() + ": " + std::strerror(errno);
        // With no file open, End returns early and Frames() stays at 0.
        return;
    }
    std::fputs("frame,level,wall_ms,cpu_ms,screenshot\n", file_);
    std::fflush(file_);
}

FrameTrace::~FrameTrace() {
    if (file_) std::fclose(file_);
}

void FrameTrace::Begin(long long screenshots) {
    screenshotsAtBegin_ = screenshots;
    wallStart_ = std::chrono::steady_clock::now();
    // This clock counts the calling thread's time alone, so Begin and End must run on the same
    // thread for the difference to mean anything.
    cpuStart_ = LevelWatch::ThreadCpuMs();
}

void FrameTrace::End(int level, long long screenshots) {
    if (!file_) return;
    const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart_).count();
    const double cpu = LevelWatch::ThreadCpuMs() - cpuStart_;
    ++frames_;
    // The flag compares the two counts: Begin(3) then End(level, 4) writes 1, while End(level, 3)
    // writes 0. Frames are numbered from 1.
    std::fprintf(file_, "%lld,%d,%.3f,%.3f,%d\n", frames_, level, wall, cpu, screenshots > screenshotsAtBegin_ ? 1 : 0);
    std::fflush(file_);
}

}  // namespace kombrix
