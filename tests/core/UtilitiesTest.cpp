// Point arithmetic of booster and trap tiles and the countdown clock texts: wrapping, rounding, order.
#include "core/Utilities.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace Drovane {
namespace {

struct PointCase {
    int score;
    int factor;
    int expected;
};

TEST(UtilitiesTest, MultiplyPointWrapsLikeA32BitInteger) {
    const PointCase cases[] = {
        {3, 2, 6},
        {0, 6, 0},
        {-4, 3, -12},      // a negative score stays negative
        {INT_MAX, 2, -2},  // overflow wraps, never saturates
        {1 << 30, 2, INT_MIN},
        {1500000000, 3, 205032704},  // 4 500 000 000 mod 2^32
        {INT_MIN, -1, INT_MIN},
        {INT_MIN, 2, 0},
    };
    for (const PointCase& c : cases)
        EXPECT_EQ(Utilities::MultiplyPoint(c.score, c.factor), c.expected) << c.score << " x " << c.factor;
}

TEST(UtilitiesTest, DevidePointRoundsTheSinglePrecisionQuotientHalvesToEven) {
    const PointCase cases[] = {
        {5, 2, 2},
        {7, 2, 4},
        {3, 2, 2},
        {1, 2, 0},  // halves go to the even neighbour
        {9, 2, 4},
        {11, 2, 6},
        {25, 2, 12},
        {7, 3, 2},
        {8, 3, 3},
        {14, 4, 4},
        {12, 5, 2},  // ordinary nearest
        {-5, 2, -2},
        {-7, 2, -4},
        {-3, 2, -2},
        {-1, 2, 0},  // negative halves too
        {7, -2, -4},
        {0, 5, 0},
        {INT_MAX, 2, 1 << 30},   // 2^31 − 1 becomes the float 2^31 before dividing
        {16777216, 3, 5592406},  // float quotient 5592405.5 rounds up; the exact 5592405.33 would not
        {20000001, 3, 6666666},  // the float of 20000001 is 20000000, so not 6666667
        {INT_MIN, -1, INT_MIN},  // 2^31 does not fit and wraps
        {INT_MIN, 1, INT_MIN},
        {42, 0, 0},  // no tile divides by zero; the answer is still defined
    };
    for (const PointCase& c : cases)
        EXPECT_EQ(Utilities::DevidePoint(c.score, c.factor), c.expected) << c.score << " / " << c.factor;
}

TEST(UtilitiesTest, ReversePointReversesDecimalDigitsAndDropsLeadingZeros) {
    const std::pair<int, int> cases[] = {
        {123, 321},
        {120, 21},
        {7, 7},
        {1000, 1},
        {10, 1},
        {9, 9},
        {908, 809},
        {99, 99},  // the last digit taken may itself be 9
        {1000000000, 1},
        {0, 0},
        {-45, 0},
        {INT_MIN, 0},              // nothing to reverse at or below zero
        {1463847412, 2147483641},  // fits exactly
        {INT_MAX, -1126087180},    // 7 463 847 412 wraps
        {1999999999, 1410065399},  // 9 999 999 991 wraps
        {1000000003, -1294967295},
    };
    for (const auto& [score, expected] : cases) EXPECT_EQ(Utilities::ReversePoint(score), expected) << score;
}

struct ClockCase {
    double seconds;
    const char* time;
    const char* minutes;
};

TEST(UtilitiesTest, ClockTextsTakeTheSecondsFromTheUnroundedRemainder) {
    const ClockCase cases[] = {
        {65.4, "0:1:5", "1:5"},          {3600.0, "1:0:0", "0:0"},
        {59.5, "0:0:60", "0:60"},  // the rounded seconds may reach 60
        {58.5, "0:0:58", "0:58"},  // halves to even
        {0.5, "0:0:0", "0:0"},           {1.5, "0:0:2", "0:2"},
        {119.6, "0:1:60", "1:60"},  // minutes come from the whole seconds, seconds from the remainder
        {0.0, "0:0:0", "0:0"},           {3725.0, "1:2:5", "2:5"},    // the minutes text drops whole hours
        {86399.0, "23:59:59", "59:59"},  {90061.0, "25:1:1", "1:1"},  // hours do not wrap at a day
        {-65.4, "0:-1:-5", "-1:-5"},                                  // truncation toward zero and a negative remainder
        {1e10, "391684:50:40", "50:40"},  // whole seconds beyond 32 bits wrap like game integers
    };
    for (const ClockCase& c : cases) {
        EXPECT_EQ(Utilities::SecondsToTimeFormat(c.seconds), c.time) << c.seconds;
        EXPECT_EQ(Utilities::SecondsToMinutesFormat(c.seconds), c.minutes) << c.seconds;
    }
}

TEST(UtilitiesTest, ClockTextsOfNonFiniteSecondsReadAsZero) {
    for (double seconds : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(Utilities::SecondsToTimeFormat(seconds), "0:0:0") << seconds;
        EXPECT_EQ(Utilities::SecondsToMinutesFormat(seconds), "0:0") << seconds;
    }
}

}  // namespace
}  // namespace Drovane
