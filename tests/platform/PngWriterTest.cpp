// The background writer: every picture asked for reaches its file, the latest one wins, quitting loses none.
#include "platform/os/PngWriter.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using platform::FrameImage;
using platform::PngWriter;

// Queues flat pictures on the writer and decodes the resulting files to see which ones landed. The
// size and the first byte identify a picture, so each test gives its pictures different values.
// Files are read after WaitIdle or after the writer's destructor, since Write may return before
// the file exists.
FrameImage Flat(int w, int h, uint8_t value) {
    return FrameImage{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 3), value)};
}

// Width, height and first byte of a PNG file; zeros when it cannot be read.
struct Seen {
    int width = 0;
    int height = 0;
    // Stays -1 when loading fails, which keeps an unreadable file apart from a picture whose bytes
    // are 0, such as shot0.
    int first = -1;
};
Seen Read(const fs::path& file) {
    Seen seen;
    int channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &seen.width, &seen.height, &channels, 0);
    // Returns a fresh value, so sizes filled in before a failure do not leak out.
    if (!pixels) return {};
    seen.first = pixels[0];
    stbi_image_free(pixels);
    return seen;
}

TEST(PngWriter, TheLatestPictureOfAFileWinsAndOthersAllLand) {
    platform::store_test::ScratchDir dir;
    PngWriter writer;
    writer.Write(dir.Path() / "a.png", Flat(4, 3, 10));
    writer.Write(dir.Path() / "b.png", Flat(2, 2, 20));
    // Same path as the first picture but another size, so 5 by 6 proves that this one won.
    writer.Write(dir.Path() / "a.png", Flat(5, 6, 30));
    writer.WaitIdle();
    EXPECT_EQ(writer.Pending(), 0);
    const Seen a = Read(dir.Path() / "a.png");
    EXPECT_EQ(a.width, 5);
    EXPECT_EQ(a.height, 6);
    EXPECT_EQ(a.first, 30);
    EXPECT_EQ(Read(dir.Path() / "b.png").first, 20);
}

TEST(PngWriter, DestroyingTheWriterFinishesWhatWasQueued) {
    platform::store_test::ScratchDir dir;
    {
        PngWriter writer;
        for (int i = 0; i < 5; ++i)
            writer.Write(dir.Path() / ("shot" + std::to_string(i) + ".png"), Flat(64, 64, static_cast<uint8_t>(i)));
    }
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Read(dir.Path() / ("shot" + std::to_string(i) + ".png")).first, i) << i;
}

TEST(PngWriter, WaitingWithNothingAskedReturnsAndABadPictureLeavesNoFile) {
    platform::store_test::ScratchDir dir;
    PngWriter writer;
    // Must return at once instead of waiting for a first job.
    writer.WaitIdle();
    // Three bytes where 3 * 3 * 3 = 27 are needed.
    writer.Write(dir.Path() / "bad.png", FrameImage{3, 3, {1, 2, 3}});
    writer.WaitIdle();
    EXPECT_FALSE(fs::exists(dir.Path() / "bad.png"));
}

}  // namespace
