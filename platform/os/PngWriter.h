// Encodes and writes PNG pictures on a worker thread, so taking a screenshot never holds up a frame.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/render/IRenderBackend.h"

namespace platform {

// One worker, writes in the order they were asked for (each through PngFile::WriteRgb, so a reader never
// sees half a file). A write still waiting for the worker is replaced by a newer one to the same path:
// only the latest picture of a file matters. The worker starts on the first write; destruction finishes
// every queued write first, so a capture made just before quitting is not lost.
class PngWriter {
public:
    PngWriter() = default;
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // The process's writer (the screenshot's).
    static PngWriter& Shared();

    // Queues `image` for `path` and returns at once.
    void Write(std::filesystem::path path, FrameImage image);
    // Returns once every write asked for so far has finished (at once when none is pending).
    void WaitIdle();
    // Writes asked for that have not finished yet.
    int Pending() const;
    // Writes asked for since the process started (a frame trace marks the frames that took a picture).
    long long Asked() const;

private:
    struct Job {
        std::filesystem::path path;
        FrameImage image;
    };
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    long long asked_ = 0;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace platform
