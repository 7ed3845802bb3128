// Music made as it plays: every sample the same as the track made whole, round the loop and back,
// however the reads are cut, while holding only a few thousand frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/SynthesizedSounds.h"

namespace Drovane {
namespace {

struct StreamCase {
    std::string name;
    size_t read;  // frames per read: odd sizes cut the drawing windows and the loop anywhere
};

std::ostream& operator<<(std::ostream& out, const StreamCase& c) { return out << c.name << "/" << c.read; }

class StreamedMusicTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamedMusicTest, ReadsTheWholeTrackSampleForSampleTwiceRoundTheLoop) {
    const std::vector<int16_t> whole = SynthesizedSounds::MakeMusic(GetParam().name)->Int16Samples();
    const auto clip = SynthesizedSounds::MakeStreamedMusic(GetParam().name);
    ASSERT_TRUE(clip->Streams());
    EXPECT_TRUE(clip->Int16Samples().empty()) << "a streamed track holds no samples";
    ASSERT_EQ(2 * clip->FrameCount(), whole.size());
    const std::unique_ptr<platform::SampleStream> stream = clip->OpenStream();
    ASSERT_NE(stream, nullptr);
    const size_t read = GetParam().read;
    std::vector<int16_t> got(2 * read);
    size_t wrong = 0, first = whole.size() * 3;
    for (size_t at = 0; at < 2 * whole.size() + 2 * read; at += 2 * read) {
        stream->Read(got.data(), read);
        for (size_t i = 0; i < got.size(); ++i)
            if (got[i] != whole[(at + i) % whole.size()] && wrong++ == 0) first = at + i;
    }
    EXPECT_EQ(wrong, 0u) << "first differing sample " << first << " of " << whole.size();
}

INSTANTIATE_TEST_SUITE_P(Tracks, StreamedMusicTest,
                         ::testing::Values(StreamCase{"music_sunny", 1024}, StreamCase{"music_breezy", 777},
                                           StreamCase{"music_drive", 5000}, StreamCase{"music_night", 331},
                                           StreamCase{"a_band_without_a_track", 4096}),
                         [](const auto& test) { return std::to_string(test.index) + "_" + std::to_string(test.param.read); });

}  // namespace
}  // namespace Drovane
