// The baked font measures text by its glyphs, skips characters it lacks, refuses a bad file and carries a mip chain.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gl/FontAtlas.h"
#include "platform/os/FontLocator.h"
#include "tests/gl/GlTestContext.h"

TEST(FontAtlas, MeasuresLaysOutAndSkipsMissingGlyphs) {
    kxgl::GlTestContext gl;
    if (!gl.Ok()) GTEST_SKIP() << "no GL context: " << gl.Error();
    platform::FontAtlas font;
    ASSERT_TRUE(font.Load(platform::FontLocator::FindBoldSans()));
    ASSERT_TRUE(font.Loaded());
    EXPECT_LT(font.Measure("ii", 40.0f), font.Measure("WW", 40.0f));
    EXPECT_NEAR(font.Measure("WW", 80.0f), 2.0f * font.Measure("WW", 40.0f), 0.01f);
    // A CJK character is not baked: it neither advances nor draws.
    EXPECT_FLOAT_EQ(font.Measure("A\xE4\xB8\xAD"
                                 "B",
                                 40.0f),
                    font.Measure("AB", 40.0f));
    std::vector<platform::GlyphQuad> quads;
    font.Layout(
        "A \xE4\xB8\xAD"
        "B",
        40.0f, {0.0f, 0.0f}, quads);
    ASSERT_EQ(quads.size(), 2u);  // the space and the missing character draw nothing
    EXPECT_LT(quads[0].min.x, quads[1].min.x);
    EXPECT_LT(quads[0].min.y, 0.0f);  // padding reaches below the baseline
    EXPECT_GT(quads[0].max.y, font.Ascent(40.0f) * 0.5f);
}

TEST(FontAtlas, UnreadableFileLeavesItUnloaded) {
    kxgl::GlTestContext gl;
    if (!gl.Ok()) GTEST_SKIP() << "no GL context: " << gl.Error();
    platform::FontAtlas font;
    EXPECT_FALSE(font.Load("/nonexistent/font.ttf"));
    EXPECT_FALSE(font.Loaded());
    EXPECT_EQ(font.Texture(), 0u);
}

// Far-off labels read the smaller levels: each must exist down to 1 × 1 and average the one above.
TEST(FontAtlas, EveryMipLevelAveragesTheOneAbove) {
    kxgl::GlTestContext gl;
    if (!gl.Ok()) GTEST_SKIP() << "no GL context: " << gl.Error();
    platform::FontAtlas font;
    ASSERT_TRUE(font.Load(platform::FontLocator::FindBoldSans()));
    glBindTexture(GL_TEXTURE_2D, font.Texture());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    auto level = [](int mip, glm::ivec2& size) {
        glGetTexLevelParameteriv(GL_TEXTURE_2D, mip, GL_TEXTURE_WIDTH, &size.x);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, mip, GL_TEXTURE_HEIGHT, &size.y);
        std::vector<unsigned char> texels(static_cast<size_t>(size.x) * static_cast<size_t>(size.y));
        glGetTexImage(GL_TEXTURE_2D, mip, GL_RED, GL_UNSIGNED_BYTE, texels.data());
        return texels;
    };
    glm::ivec2 size{};
    std::vector<unsigned char> above = level(0, size);
    ASSERT_EQ(size, font.Size());
    int mip = 1;
    for (; size.x > 1 || size.y > 1; ++mip) {
        glm::ivec2 half{};
        const std::vector<unsigned char> texels = level(mip, half);
        ASSERT_EQ(half, glm::max(size / 2, glm::ivec2(1))) << "level " << mip;
        int worst = 0, lit = 0;
        for (int y = 0; y < half.y; ++y)
            for (int x = 0; x < half.x; ++x) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += above[static_cast<size_t>(std::min(2 * y + dy, size.y - 1) * size.x +
                                                         std::min(2 * x + dx, size.x - 1))];
                const int got = texels[static_cast<size_t>(y * half.x + x)];
                worst = std::max(worst, std::abs(got * 4 - sum));
                lit += got > 0;
            }
        EXPECT_LE(worst, 4) << "level " << mip;
        EXPECT_GT(lit, 0) << "level " << mip;
        above = texels;
        size = half;
    }
    EXPECT_GT(mip, 8);  // the atlas is at least 512 texels on a side
    glBindTexture(GL_TEXTURE_2D, 0);
}
