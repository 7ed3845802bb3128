// Pixels made on another thread: every read and write of a texture sees them as if set at once.
#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

#include "platform/render/Texture.h"

namespace platform {
namespace {

// Pixels for a 2 × 1 texture: red then green, opaque.
std::vector<uint8_t> RedGreen() { return {255, 0, 0, 255, 0, 255, 0, 255}; }

// A future that a worker fills only once `go` is set, so the texture's read has to wait for it.
std::future<std::vector<uint8_t>> MadeLater(std::vector<uint8_t> pixels, std::shared_future<void> go) {
    return std::async(std::launch::async, [pixels = std::move(pixels), go] {
        go.wait();
        return pixels;
    });
}

TEST(TextureTest, PixelsMadeElsewhereAreWhatEveryReadSees) {
    std::promise<void> go;
    Texture texture("later", 2, 1);
    const uint64_t before = texture.Revision();
    texture.SetPixelsLater(MadeLater(RedGreen(), go.get_future().share()));
    EXPECT_GT(texture.Revision(), before);  // a renderer uploads the made pixels, not the blank ones
    go.set_value();
    EXPECT_EQ(texture.Pixels(), RedGreen());
    EXPECT_EQ(texture.GetPixel(1, 0), glm::vec4(0, 1, 0, 1));
}

TEST(TextureTest, AWriteAfterPixelsMadeElsewhereIsNotLostWhenTheyArrive) {
    std::promise<void> go;
    Texture texture("later", 2, 1);
    texture.SetPixelsLater(MadeLater(RedGreen(), go.get_future().share()));
    std::thread release([&go] { go.set_value(); });
    texture.SetPixel(0, 0, {0, 0, 1, 1});
    release.join();
    EXPECT_EQ(texture.GetPixel(0, 0), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(texture.GetPixel(1, 0), glm::vec4(0, 1, 0, 1));
}

TEST(TextureTest, PixelsMadeElsewhereOfTheWrongSizeLeaveTheTextureTransparentBlack) {
    Texture texture("later", 2, 1);
    texture.SetPixels(RedGreen());
    std::promise<std::vector<uint8_t>> made;
    made.set_value({1, 2, 3, 4});
    texture.SetPixelsLater(made.get_future());
    EXPECT_EQ(texture.Pixels(), std::vector<uint8_t>(8, 0));
    EXPECT_TRUE(texture.SetPixels(RedGreen()));  // still its full size for later writes
}

}  // namespace
}  // namespace platform
