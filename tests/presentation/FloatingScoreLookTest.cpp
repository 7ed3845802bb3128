// The floating score text's rule: the signed change, warm for gains and red for losses, larger for larger shares.
#include <gtest/gtest.h>

#include <string>

#include "presentation/FloatingScoreController.h"

namespace {

using Drovane::FloatingScoreController;

// Checks the text, size and colour chosen for a score change, from a table of before and after
// values plus one test near the int limits.
struct Case {
    const char* name;
    int before, after;
    const char* text;
    float scale;
};

// Size follows the change as a share of the old score: 40 of 80 and 10 of 20 are both a half and
// give 1.649, while 50 of 50 already reaches the cap of 2. Starting from zero, where no share
// exists, also gives 2.
constexpr Case kCases[] = {
    {"nothing_changed", 40, 40, "", 1.0f},
    {"small_gain", 100, 101, "+1", 0.92f},
    {"doubled", 50, 100, "+50", 2.0f},
    {"tenfold_caps", 3, 30, "+27", 2.0f},
    {"halved", 80, 40, "-40", 1.649f},
    {"reversed", 12, -12, "-24", 2.0f},
    {"from_zero", 0, 5, "+5", 2.0f},
    {"back_from_negative", -20, -10, "+10", 1.649f},
};

class FloatingScoreLook : public ::testing::TestWithParam<Case> {};

TEST_P(FloatingScoreLook, SignSizeAndColourFollowTheChange) {
    const Case& c = GetParam();
    const Drovane::ScoreLook look = FloatingScoreController::LookOf(c.before, c.after);
    EXPECT_EQ(look.text, c.text);
    EXPECT_NEAR(look.scale, c.scale, 0.01f);
    if (c.after > c.before) {
        EXPECT_GT(look.color.g, 0.8f) << "a gain is warm yellow";
    }
    if (c.after < c.before) {
        EXPECT_LT(look.color.g, 0.5f) << "a loss is red";
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, FloatingScoreLook, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The difference, 4294967294, does not fit a 32-bit int, so it has to be computed in a wider type
// to keep its sign.
TEST(FloatingScoreLookRange, ChangesNearTheIntLimitsKeepTheirSign) {
    EXPECT_EQ(FloatingScoreController::LookOf(-2147483647, 2147483647).text, "+4294967294");
    EXPECT_EQ(FloatingScoreController::LookOf(2147483647, -2147483647).text, "-4294967294");
}

}  // namespace
