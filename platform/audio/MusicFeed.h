// Music made ahead of the sound device into a small ring, so a streamed track plays without holding it whole.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/SampleStream.h"

namespace platform {

// One producer (a thread of its own, or Top where none can start) keeps the ring full from the
// stream; the audio thread takes samples out with Pull, which never waits, locks nor allocates.
class MusicFeed {
public:
    // Stereo frames the ring holds (about 0.74 s at 44.1 kHz), filled before the first Pull.
    static constexpr size_t kRingFrames = 32768;
    // Frames the producer makes at a time.
    static constexpr size_t kBlockFrames = 2048;

    // Fills the ring from `stream` (stereo 16-bit) and starts the producer.
    explicit MusicFeed(std::unique_ptr<SampleStream> stream);
    // Stops and joins the producer.
    ~MusicFeed();
    MusicFeed(const MusicFeed&) = delete;
    MusicFeed& operator=(const MusicFeed&) = delete;

    // Audio thread: copies the next `samples` samples to `out`; what the ring lacks is silence.
    void Pull(int16_t* out, size_t samples) noexcept;
    // Refills the ring here when no producer thread runs (nothing otherwise).
    void Top();
    // Samples the audio thread asked for and did not get so far (0 unless the producer fell behind).
    size_t Missed() const { return missed_.load(std::memory_order_relaxed); }

private:
    void Fill();
    void Produce();

    std::unique_ptr<SampleStream> stream_;
    std::vector<int16_t> ring_;
    std::vector<int16_t> block_;
    std::atomic<size_t> written_{0};  // samples ever put in (producer)
    std::atomic<size_t> read_{0};     // samples ever taken (audio thread)
    std::atomic<size_t> missed_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread producer_;
};

}  // namespace platform
