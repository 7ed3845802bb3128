// The music ring: filled ahead by a producer, emptied by the audio thread without waiting.
#include "platform/audio/MusicFeed.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <system_error>

namespace platform {

MusicFeed::MusicFeed(std::unique_ptr<SampleStream> stream)
    : stream_(std::move(stream)), ring_(2 * kRingFrames), block_(2 * kBlockFrames) {
    Fill();
    try {
        producer_ = std::thread([this] { Produce(); });
    } catch (const std::system_error&) {
        // No threads (a page): Top refills from the game's frames.
    }
}

MusicFeed::~MusicFeed() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (producer_.joinable()) producer_.join();
}

void MusicFeed::Fill() {
    const size_t block = block_.size();
    // Blocks go in whole, so the stream is read in steady steps whatever the device asks for.
    while (ring_.size() - (written_.load(std::memory_order_relaxed) - read_.load(std::memory_order_acquire)) >= block) {
        stream_->Read(block_.data(), kBlockFrames);
        const size_t at = written_.load(std::memory_order_relaxed) % ring_.size();
        const size_t first = std::min(block, ring_.size() - at);
        std::memcpy(ring_.data() + at, block_.data(), first * sizeof(int16_t));
        std::memcpy(ring_.data(), block_.data() + first, (block - first) * sizeof(int16_t));
        written_.fetch_add(block, std::memory_order_release);
    }
}

void MusicFeed::Produce() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        lock.unlock();
        Fill();
        lock.lock();
        // The ring lasts three quarters of a second; looking in every few milliseconds keeps it near full.
        wake_.wait_for(lock, std::chrono::milliseconds(8), [this] { return stop_; });
    }
}

void MusicFeed::Top() {
    if (!producer_.joinable()) Fill();
}

void MusicFeed::Pull(int16_t* out, size_t samples) noexcept {
    const size_t read = read_.load(std::memory_order_relaxed);
    const size_t have = std::min(samples, written_.load(std::memory_order_acquire) - read);
    const size_t at = read % ring_.size();
    const size_t first = std::min(have, ring_.size() - at);
    std::memcpy(out, ring_.data() + at, first * sizeof(int16_t));
    std::memcpy(out + first, ring_.data(), (have - first) * sizeof(int16_t));
    std::memset(out + have, 0, (samples - have) * sizeof(int16_t));
    read_.store(read + have, std::memory_order_release);
    if (have < samples) missed_.fetch_add(samples - have, std::memory_order_relaxed);
}

}  // namespace platform
