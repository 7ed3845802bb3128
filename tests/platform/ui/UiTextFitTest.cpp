// Cutting a line to a width with an ellipsis: whole characters only, trailing spaces dropped.
#include "platform/ui/UiTextFit.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// A made-up font: every character is one unit wide, except "W" (two) and the ellipsis (one).
float Measure(std::string_view s) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and add no width. "Wé" measures 3: two
    // for the "W", one for the first byte of "é", nothing for its second.
    float width = 0.0f;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) width += c == 'W' ? 2.0f : 1.0f;
    return width;
}

struct FitCase {
    const char* name;
    std::string text;
    float width;
    std::string expected;
};

class UiTextFitCut : public ::testing::TestWithParam<FitCase> {};

TEST_P(UiTextFitCut, KeepsTheLongestPrefixThatFitsWithTheMark) {
    // Working storage for the shortened line. The result is a view, so this string has to stay
    // alive and unchanged while the view is read.
    std::string out;
    const std::string_view fitted = UiTextFit::Ellipsize(GetParam().text, GetParam().width, Measure, out);
    EXPECT_EQ(std::string(fitted), GetParam().expected);
    // The mark is shown even where it does not fit, so the bound is at least its own width of 1.
    EXPECT_LE(Measure(fitted), GetParam().width < 1.0f ? 1.0f : GetParam().width);
}

const std::string kE = "\xE2\x80\xA6";
const std::string kSmile = "\xF0\x9F\x98\x80";

// The mark takes one unit of the width. "ann lee" at 5 leaves 4, which gives "ann " and, without
// the space, "ann" plus the mark.
INSTANTIATE_TEST_SUITE_P(
    Lines, UiTextFitCut,
    ::testing::Values(FitCase{"FitsAsItIs", "ann", 3.0f, "ann"}, FitCase{"EmptyText", "", 3.0f, ""},
                      FitCase{"OneTooLong", "anna", 3.0f, "an" + kE}, FitCase{"Long", "annabelle", 5.0f, "anna" + kE},
                      FitCase{"TrailingSpaceDropped", "ann lee", 5.0f, "ann" + kE},
                      FitCase{"TwoByteCharactersKeptWhole", "éééééé", 4.0f, "ééé" + kE},
                      FitCase{"EmojiKeptWhole", "a" + kSmile + kSmile + kSmile, 3.0f, "a" + kSmile + kE},
                      FitCase{"WideCharacters", "WWWW", 5.0f, "WW" + kE}, FitCase{"OnlyTheMarkFits", "abc", 1.0f, kE},
                      FitCase{"NothingFitsStillShowsTheMark", "abc", 0.5f, kE},
                      FitCase{"VeryLongName", std::string(5000, 'x'), 20.0f, std::string(19, 'x') + kE}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace platform
