// The screenshot's worker: PNG encoding and the file write away from the frame loop.
#include "platform/os/PngWriter.h"

#include <algorithm>
#include <utility>

#include "platform/os/PngFile.h"

namespace platform {

// One worker thread, started by the first Write, takes jobs from queue_ in order and writes them
// through PngFile. mutex_ guards the queue and the flags but is released during encoding, so
// callers need not wait for the disk. Destruction sets stopping_ and joins, which blocks until the
// queued pictures have been handled.
PngWriter::~PngWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

PngWriter& PngWriter::Shared() {
    static PngWriter writer;
    return writer;
}

void PngWriter::Write(std::filesystem::path path, FrameImage image) {
    {
        std::lock_guard lock(mutex_);
        ++asked_;
        // A job still waiting for the same path takes the newer picture and keeps its place. One
        // already being written has left the queue, so the new picture is queued behind it.
        const auto same = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.path == path; });
        if (same != queue_.end())
            same->image = std::move(image);
        else
            queue_.push_back({std::move(path), std::move(image)});
        if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void PngWriter::WaitIdle() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the last job leaves it before its file is written.
    idle_.wait(lock, [&] { return queue_.empty() && !busy_; });
}

int PngWriter::Pending() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(queue_.size()) + (busy_ ? 1 : 0);
}

long long PngWriter::Asked() const {
    std::lock_guard lock(mutex_);
    return asked_;
}

void PngWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        // Stopping still drains the queue: a picture asked for is written.
        if (queue_.empty()) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        PngFile::WriteRgb(job.path, job.image);
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

}  // namespace platform
