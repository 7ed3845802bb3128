// The baked font measures text by its glyphs, bakes characters beyond ASCII that text meets, refuses a
// bad file, bakes the outline rim a text pixel reads in one sample and carries a mip chain of both.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gl/FontAtlas.h"
#include "platform/os/FontLocator.h"
#include "tests/gl/GlTestContext.h"

TEST(FontAtlas, MeasuresAndLaysOutText) {
    kxgl::GlTestContext gl;
    if (!gl.Ok()) GTEST_SKIP() << "no GL context: " << gl.Error();
    platform::FontAtlas font;
    ASSERT_TRUE(font.Load(platform::FontLocator::FindBoldSans()));
    ASSERT_TRUE(font.Loaded());
    EXPECT_LT(font.Measure("ii", 40.0f), font.Measure("WW", 40.0f));
    EXPECT_NEAR(font.Measure("WW", 80.0f), 2.0f * font.Measure("WW", 40.0f), 0.01f);
    std::vector<platform::GlyphQuad> quads;
    font.Layout("A B", 40.0f, {0.0f, 0.0f}, quads);
    ASSERT_EQ(quads.size(), 2u);  // the space advances but draws nothing
    EXPECT_LT(quads[0].min.x, quads[1].min.x);
    EXPECT_LT(quads[0].min.y, 0.0f);  // padding reaches below the baseline
    EXPECT_GT(quads[0].max.y, font.Ascent(40.0f) * 0.5f);
    EXPECT_FALSE(font.Wants());
}

// A name with letters beyond ASCII: they draw nothing until a wider bake holds them, then draw as
// wide as their plain letters; a character the font has no glyph for draws as '?'; control
// characters draw nothing and are never asked for.
struct WideningCase {
    const char* name;
    const char* text;
    const char* drawnAs;  // the ASCII text it measures as once widened
};

class FontAtlasWidening : public testing::TestWithParam<WideningCase> {};

TEST_P(FontAtlasWidening, BakesWhatTextMeets) {
    kxgl::GlTestContext gl;
    if (!gl.Ok()) GTEST_SKIP() << "no GL context: " << gl.Error();
    const WideningCase& c = GetParam();
    platform::FontAtlas font;
    ASSERT_TRUE(font.Load(platform::FontLocator::FindBoldSans()));
    font.Measure(c.text, 40.0f);
    ASSERT_TRUE(font.Wants());
    platform::FontAtlas wider;
    ASSERT_TRUE(wider.Bake(font.Widened()));
    ASSERT_TRUE(wider.Upload());
    EXPECT_FALSE(font.Wants());  // asked for once only
    font.Measure(c.text, 40.0f);
    EXPECT_FALSE(font.Wants());
    EXPECT_NEAR(wider.Measure(c.text, 40.0f), wider.Measure(c.drawnAs, 40.0f), 0.5f);
    std::vector<platform::GlyphQuad> quads, plain;
    wider.Layout(c.text, 40.0f, {0.0f, 0.0f}, quads);
    wider.Layout(c.drawnAs, 40.0f, {0.0f, 0.0f}, plain);
    EXPECT_EQ(quads.size(), plain.size());
    wider.Measure(c.text, 40.0f);
    EXPECT_FALSE(wider.Wants());  // everything met is baked or known to be missing
}

INSTANTIATE_TEST_SUITE_P(Names, FontAtlasWidening,
                         testing::Values(WideningCase{"LatinAccents", "Jos\xC3\xA9 M\xC3\xBCller", "Jose Muller"},
                                         WideningCase{"LatinExtended", "\xC5\x81ukasz \xC5\xA0ime", "Lukasz Sime"},
                                         WideningCase{"MissingGlyphIsAQuestionMark",
                                                      "A\xE4\xB8\xAD"
                                                      "B",
                                                      "A?B"},
                                         WideningCase{"BrokenByteSequence",
                                                      "A\xC3"
                                                      "B",
                                                      "A\xEF\xBF\xBD"
                                                      "B"}),
                         [](const testing::TestParamInfo<WideningCase>& test) { return std::string(test.param.name); });

TEST(FontAtlas, ControlCharactersDrawNothingAndAreNeverAsked) {
    kxgl::GlTestContext gl;
    if (!gl.Ok()) GTEST_SKIP() << "no GL context: " << gl.Error();
    platform::FontAtlas font;
    ASSERT_TRUE(font.Load(platform::FontLocator::FindBoldSans()));
    EXPECT_FLOAT_EQ(font.Measure("A\tB\xC2\x85", 40.0f), font.Measure("AB", 40.0f));
    EXPECT_FALSE(font.Wants());
}

// However many characters a board's names bring, the atlas bakes at most its cap; the rest draw as '?'.
TEST(FontAtlas, BakesNoMoreThanItsCap) {
    kxgl::GlTestContext gl;
    if (!gl.Ok()) GTEST_SKIP() << "no GL context: " << gl.Error();
    platform::FontAtlas font;
    ASSERT_TRUE(font.Load(platform::FontLocator::FindBoldSans()));
    std::string many;
    for (uint32_t cp = 0x100; cp < 0x100 + 2 * platform::FontAtlas::kMaxExtraGlyphs; ++cp) {
        many += static_cast<char>(0xC0 | (cp >> 6));
        many += static_cast<char>(0x80 | (cp & 0x3F));
    }
    font.Measure(many, 40.0f);
    const platform::FontAtlas::Request request = font.Widened();
    platform::FontAtlas wider;
    ASSERT_TRUE(wider.Bake(request));
    EXPECT_LE(wider.Widened().extras.size(), platform::FontAtlas::kMaxExtraGlyphs);
    std::vector<platform::GlyphQuad> quads;
    wider.Layout(many, 40.0f, {0.0f, 0.0f}, quads);
    EXPECT_EQ(quads.size(), 2 * platform::FontAtlas::kMaxExtraGlyphs);  // every character shows something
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
        std::vector<unsigned char> texels(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 2);
        glGetTexImage(GL_TEXTURE_2D, mip, GL_RG, GL_UNSIGNED_BYTE, texels.data());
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
        for (int channel = 0; channel < 2; ++channel) {  // coverage, then rim
            int worst = 0, lit = 0;
            for (int y = 0; y < half.y; ++y)
                for (int x = 0; x < half.x; ++x) {
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            sum += above[static_cast<size_t>(
                                (std::min(2 * y + dy, size.y - 1) * size.x + std::min(2 * x + dx, size.x - 1)) * 2 +
                                channel)];
                    const int got = texels[static_cast<size_t>((y * half.x + x) * 2 + channel)];
                    worst = std::max(worst, std::abs(got * 4 - sum));
                    lit += got > 0;
                }
            EXPECT_LE(worst, 4) << "level " << mip << " channel " << channel;
            EXPECT_GT(lit, 0) << "level " << mip << " channel " << channel;
        }
        above = texels;
        size = half;
    }
    EXPECT_GT(mip, 8);  // the atlas is at least 512 texels on a side
    glBindTexture(GL_TEXTURE_2D, 0);
}

namespace {

// The rim as a text pixel once gathered it: the most coverage over thirteen bilinear reads (clamped
// at the edges) round a centre dropped by the rim's drop, at texel centres.
int SampledRim(const std::vector<unsigned char>& coverage, glm::ivec2 size, int x, int y) {
    auto read = [&](float u, float v) {
        u = std::clamp(u, 0.0f, static_cast<float>(size.x - 1));
        v = std::clamp(v, 0.0f, static_cast<float>(size.y - 1));
        const int x0 = static_cast<int>(u), y0 = static_cast<int>(v);
        const int x1 = std::min(x0 + 1, size.x - 1), y1 = std::min(y0 + 1, size.y - 1);
        const float fx = u - static_cast<float>(x0), fy = v - static_cast<float>(y0);
        auto at = [&](int cx, int cy) { return static_cast<float>(coverage[static_cast<size_t>(cy * size.x + cx)]); };
        return (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) + (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
    };
    const float cx = static_cast<float>(x), cy = static_cast<float>(y) - platform::FontAtlas::kRimDropTexels;
    float most = read(cx, cy);
    for (int i = 0; i < 12; ++i) {
        const float t = static_cast<float>(i) * 0.5235988f;
        most = std::max(most, read(cx + std::cos(t) * platform::FontAtlas::kRimRadiusTexels,
                                   cy + std::sin(t) * platform::FontAtlas::kRimRadiusTexels));
    }
    return static_cast<int>(std::lround(most));
}

struct RimCase {
    std::string name;
    glm::ivec2 size;
    std::vector<glm::ivec4> boxes;  // x0, y0, x1, y1 (inclusive) of full coverage
    bool noise;                     // scattered partial coverage over the middle as well
};

class FontAtlasRim : public testing::TestWithParam<RimCase> {};

}  // namespace

// The baked rim matches the thirteen reads per texel it replaces, everywhere, and drops downwards.
TEST_P(FontAtlasRim, MatchesTheGatheredRim) {
    const RimCase& c = GetParam();
    std::vector<unsigned char> coverage(static_cast<size_t>(c.size.x * c.size.y), 0);
    for (const glm::ivec4& b : c.boxes)
        for (int y = b.y; y <= b.w; ++y)
            for (int x = b.x; x <= b.z; ++x) coverage[static_cast<size_t>(y * c.size.x + x)] = 255;
    if (c.noise)
        for (int y = 8; y < c.size.y - 8; ++y)
            for (int x = 8; x < c.size.x - 8; ++x)
                if ((x * 7 + y * 13) % 5 == 0)
                    coverage[static_cast<size_t>(y * c.size.x + x)] = static_cast<unsigned char>((x * y) % 256);
    const std::vector<unsigned char> rim = platform::FontAtlas::BakeRim(coverage, c.size);
    ASSERT_EQ(rim.size(), coverage.size());
    int worst = 0;
    for (int y = 0; y < c.size.y; ++y)
        for (int x = 0; x < c.size.x; ++x)
            worst = std::max(worst,
                             std::abs(rim[static_cast<size_t>(y * c.size.x + x)] - SampledRim(coverage, c.size, x, y)));
    EXPECT_LE(worst, 1);
    if (!c.boxes.empty() && !c.noise) {
        // Below a box's bottom row (larger y) the rim reaches further than above its top row.
        const glm::ivec4 b = c.boxes.front();
        const int mid = (b.x + b.z) / 2;
        auto rimAt = [&](int y) { return rim[static_cast<size_t>(y * c.size.x + mid)]; };
        EXPECT_GT(rimAt(b.w + 5), 0);
        EXPECT_EQ(rimAt(b.y - 4), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, FontAtlasRim,
    testing::Values(RimCase{"OneTexel", {32, 32}, {{16, 16, 16, 16}}, false},
                    RimCase{"BoxByTheBorder", {40, 24}, {{7, 7, 20, 12}}, false},
                    RimCase{"TwoBoxesAndPartialCoverage", {64, 48}, {{20, 20, 30, 26}, {40, 10, 44, 40}}, true}),
    [](const testing::TestParamInfo<RimCase>& param) { return param.param.name; });
