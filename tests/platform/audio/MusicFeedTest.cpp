// The music ring between a stream and the audio thread: nothing lost, repeated or reordered across
// refills and the ring's wrap, and silence (counted) rather than a wait when the producer is behind.
#include "platform/audio/MusicFeed.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace platform {
namespace {

// Stereo frames numbered from 1 (never 0, so silence shows), both channels alike.
class CountingStream final : public SampleStream {
public:
    void Read(int16_t* out, size_t frames) override {
        for (size_t i = 0; i < frames; ++i, ++next_) out[2 * i] = out[2 * i + 1] = Value(next_);
    }
    static int16_t Value(size_t frame) { return static_cast<int16_t>(1 + frame % 30000); }

private:
    size_t next_ = 0;
};

TEST(MusicFeedTest, PullsTheStreamInOrderAcrossRefillsAndFillsAShortfallWithSilence) {
    MusicFeed feed(std::make_unique<CountingStream>());
    size_t frame = 0;
    std::vector<int16_t> got;
    // The ring is full before the first pull: a ring's worth comes at once, in odd pieces.
    for (size_t taken = 0; taken < MusicFeed::kRingFrames;) {
        const size_t n = std::min<size_t>(333, MusicFeed::kRingFrames - taken);
        got.assign(2 * n, -1);
        feed.Pull(got.data(), 2 * n);
        for (size_t i = 0; i < n; ++i, ++frame) {
            ASSERT_EQ(got[2 * i], CountingStream::Value(frame)) << "frame " << frame;
            ASSERT_EQ(got[2 * i + 1], CountingStream::Value(frame));
        }
        taken += n;
    }
    EXPECT_EQ(feed.Missed(), 0u);
    // From here the producer refills as it can: each pull is the stream's next frames, then silence
    // for what it has not made yet, and what was not delivered is not skipped.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    size_t silent = 0;
    while (frame < 3 * MusicFeed::kRingFrames && std::chrono::steady_clock::now() < giveUp) {
        got.assign(2 * 1000, -1);
        const size_t missedBefore = feed.Missed();
        feed.Pull(got.data(), got.size());
        size_t i = 0;
        for (; i < 1000 && got[2 * i] != 0; ++i, ++frame) ASSERT_EQ(got[2 * i], CountingStream::Value(frame));
        for (size_t j = i; j < 1000; ++j) ASSERT_EQ(got[2 * j], 0) << "silence only at the end of a pull";
        EXPECT_EQ(feed.Missed() - missedBefore, 2 * (1000 - i));
        silent += 1000 - i;
        if (i < 1000) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GE(frame, 3 * MusicFeed::kRingFrames) << "the producer stopped refilling";
    EXPECT_EQ(feed.Missed(), 2 * silent);
}

}  // namespace
}  // namespace platform
