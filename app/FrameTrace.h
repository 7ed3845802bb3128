// A per-frame timing log of a windowed bot run, to find hitches (a screenshot, a death, a finish).
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace kombrix {

// Writes a CSV file: a header, then one line per frame "frame,level,wall_ms,cpu_ms,screenshot" with the
// frame's work in wall and main-thread CPU time (the pacer's wait left out) and 1 on a frame that took a
// screenshot. Lines reach the file as they are written, so a run stopped early keeps its frames.
class FrameTrace {
public:
    // Opens `path` for writing, replacing it; Ok() says whether that worked.
    explicit FrameTrace(const std::filesystem::path& path);
    ~FrameTrace();
    FrameTrace(const FrameTrace&) = delete;
    FrameTrace& operator=(const FrameTrace&) = delete;

    // True when the file is open.
    bool Ok() const { return file_ != nullptr; }
    // Why the file could not be opened (empty when it was).
    const std::string& Error() const { return error_; }
    // Marks the start of a frame's work; `screenshots` counts the pictures asked for so far.
    void Begin(long long screenshots);
    // Ends the frame begun last with one line; a count above Begin's marks the frame as taking one.
    void End(int level, long long screenshots);
    // Frames written so far.
    long long Frames() const { return frames_; }

private:
    std::FILE* file_ = nullptr;
    std::string error_;
    std::chrono::steady_clock::time_point wallStart_;
    double cpuStart_ = 0.0;
    long long frames_ = 0;
    long long screenshotsAtBegin_ = 0;
};

}  // namespace kombrix
