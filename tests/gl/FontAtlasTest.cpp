// The baked font measures text by its glyphs, skips characters it lacks, and refuses a bad file.
#include <gtest/gtest.h>

#include <vector>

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
    EXPECT_FLOAT_EQ(font.Measure("A\xE4\xB8\xAD" "B", 40.0f), font.Measure("AB", 40.0f));
    std::vector<platform::GlyphQuad> quads;
    font.Layout("A \xE4\xB8\xAD" "B", 40.0f, {0.0f, 0.0f}, quads);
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
