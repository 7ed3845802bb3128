// The sixteen easing curves: their values at the ends, the middle and outside [0, 1], the precision of
// the elastic curves, and their finite limits where the formulas divide by zero.
#include "core/EasyType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Drovane {
namespace {

// One row reaches the same curve by two routes, the function itself and its enum value, so both
// must name the same curve.
struct CurveCase {
    LerpType type;
    float (*curve)(float);
    const char* name;
    // Entry i belongs to kSamples[i]. For EaseInQuad, entry 5 is (-0.5)^2 = 0.25 and entry 6 is
    // 1.5^2 = 2.25.
    float expected[7];  // at the sample points below
};

// All seven are exact in binary, so the inputs add no rounding of their own. The last two lie
// outside the unit range and show that progress is not clamped.
constexpr float kSamples[7] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, -0.5f, 1.5f};

// Values worked out independently in single precision (elastic curves with the mixed-precision rule).
const CurveCase kCurves[] = {
    {LerpType::Liner, EasyType::Liner, "Liner", {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, -0.5f, 1.5f}},
    {LerpType::EaseInQuad, EasyType::EaseInQuad, "EaseInQuad", {0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f, 0.25f, 2.25f}},
    {LerpType::EaseOutQuad, EasyType::EaseOutQuad, "EaseOutQuad", {0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f, -1.25f, 0.75f}},
    {LerpType::EaseInOutQuad, EasyType::EaseInOutQuad, "EaseInOutQuad", {0.0f, 0.125f, 0.5f, 0.875f, 1.0f, 0.5f, 0.5f}},
    {LerpType::EaseInCubic,
     EasyType::EaseInCubic,
     "EaseInCubic",
     {0.0f, 0.015625f, 0.125f, 0.421875f, 1.0f, -0.125f, 3.375f}},
    {LerpType::EaseOutCubic,
     EasyType::EaseOutCubic,
     "EaseOutCubic",
     {0.0f, 0.578125f, 0.875f, 0.984375f, 1.0f, -2.375f, 1.125f}},
    {LerpType::EaseInOutCubic,
     EasyType::EaseInOutCubic,
     "EaseInOutCubic",
     {0.0f, 0.0625f, 0.5f, 0.9375f, 1.0f, -0.5f, 1.5f}},
    {LerpType::EaseInQuart,
     EasyType::EaseInQuart,
     "EaseInQuart",
     {0.0f, 0.00390625f, 0.0625f, 0.31640625f, 1.0f, 0.0625f, 5.0625f}},
    {LerpType::EaseOutQuart,
     EasyType::EaseOutQuart,
     "EaseOutQuart",
     {0.0f, 0.68359375f, 0.9375f, 0.99609375f, 1.0f, -4.0625f, 0.9375f}},
    {LerpType::EaseInOutQuart,
     EasyType::EaseInOutQuart,
     "EaseInOutQuart",
     {0.0f, 0.03125f, 0.5f, 0.96875f, 1.0f, 0.5f, 0.5f}},
    {LerpType::EaseInQuint,
     EasyType::EaseInQuint,
     "EaseInQuint",
     {0.0f, 0.0009765625f, 0.03125f, 0.237304688f, 1.0f, -0.03125f, 7.59375f}},
    {LerpType::EaseOutQuint,
     EasyType::EaseOutQuint,
     "EaseOutQuint",
     {0.0f, 0.762695312f, 0.96875f, 0.999023438f, 1.0f, -6.59375f, 1.03125f}},
    {LerpType::EaseInOutQuint,
     EasyType::EaseInOutQuint,
     "EaseInOutQuint",
     {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f, -0.5f, 1.5f}},
    {LerpType::EaseInElastic,
     EasyType::EaseInElastic,
     "EaseInElastic",
     {0.0f, 1.00398147f, 1.00265288f, 1.00132525f, 1.0f, 1.00795865f, 0.997362673f}},
    {LerpType::EaseOutElastic,
     EasyType::EaseOutElastic,
     "EaseOutElastic",
     {0.0f, -0.00132522057f, -0.00265287585f, -0.00398150599f, 1.0f, 0.00263731717f, -0.00795862731f}},
    {LerpType::EaseInOutElastic,
     EasyType::EaseInOutElastic,
     "EaseInOutElastic",
     {0.0f, -0.00132643792f, 0.5f, 1.00132644f, 1.0f, 0.0026237485f, 0.997376263f}},
};

TEST(EasyTypeTest, EveryCurveMatchesItsFormulaInsideAndOutsideTheUnitRange) {
    for (const CurveCase& c : kCurves) {
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(kSamples[i]));
            // EXPECT_EQ compares floats exactly, so regrouping a formula or changing its precision
            // can fail here even when the curve looks the same.
            EXPECT_EQ(c.curve(kSamples[i]), c.expected[i]);
            EXPECT_EQ(EasyType::MatchedLerpType(c.type, kSamples[i]), c.expected[i]) << "dispatch by number";
        }
    }
}

TEST(EasyTypeTest, MatchedLerpTypeReturnsTheProgressForNumbersWithoutACurve) {
    for (int number : {0, 16, 17, -1, 1000}) {
        // The fallback must hand back progress untouched, so two of the values lie outside [0, 1],
        // where a clamp would show.
        for (float t : {0.3f, -2.0f, 7.5f}) {
            EXPECT_EQ(EasyType::MatchedLerpType(static_cast<LerpType>(number), t), t) << number << " at " << t;
        }
    }
    // A number that has a curve must not fall through to plain progress: 2 * 0.25^2 = 0.125, and
    // (4 - 2 * 0.75) * 0.75 - 1 = 0.875.
    EXPECT_EQ(EasyType::MatchedLerpType(LerpType::EaseInOutQuad, 0.25f), 0.125f);
    EXPECT_EQ(EasyType::MatchedLerpType(LerpType::EaseInOutQuad, 0.75f), 0.875f);
}

TEST(EasyTypeTest, HalfTakesTheSecondBranchOfTheInOutCurves) {
    // Just below 0.5 the first formula holds; at 0.5 exactly the second, which gives the same 0.5 here.
    const float below = std::nextafter(0.5f, 0.0f);
    // The expected side is float arithmetic multiplied from left to right. Another grouping may
    // round differently and break the exact match.
    EXPECT_EQ(EasyType::EaseInOutQuad(below), 2.0f * below * below);
    EXPECT_EQ(EasyType::EaseInOutCubic(below), 4.0f * below * below * below);
    // Worked through, (4 - 1) * 0.5 - 1 = 0.5. The first formula gives 2 * 0.25 = 0.5 as well, so
    // the curve has no jump where the branches meet.
    EXPECT_EQ(EasyType::EaseInOutQuad(0.5f), (4.0f - 2.0f * 0.5f) * 0.5f - 1.0f);
}

// Points where computing everything in float, or everything in double, gives a different last bit.
TEST(EasyTypeTest, ElasticCurvesKeepTheirMixedPrecision) {
    // The last two fields are the results the curve must not give: the same point computed wholly
    // in float and wholly in double.
    struct Case {
        float (*curve)(float);
        float t;
        float expected;
        float allFloat;
        float allDouble;
    };
    // The gaps are tiny. At 0.926 the all-float result is one float step above the expected value
    // and the all-double result two, so a tolerance of even 1e-6 would accept all three.
    const Case cases[] = {
        {EasyType::EaseInElastic, 0.01f, 0.0202803127f, 0.0202803016f, 0.0202803202f},
        {EasyType::EaseOutElastic, 0.926f, 0.481157154f, 0.481157184f, 0.481157213f},
        {EasyType::EaseOutElastic, 0.943f, 0.654733658f, 0.654733598f, 0.654733717f},
        {EasyType::EaseInOutElastic, 0.02f, -0.000754649576f, -0.000754649634f, -0.000754648587f},
    };
    for (const Case& c : cases) {
        // These two guard the table itself: a point where the precisions agree would prove nothing
        // about the mix.
        ASSERT_NE(c.expected, c.allFloat);
        ASSERT_NE(c.expected, c.allDouble);
        EXPECT_EQ(c.curve(c.t), c.expected) << "t = " << c.t;
    }
}

TEST(EasyTypeTest, ElasticCurvesReturnTheirLimitsAtAndNearTheirSingularPoints) {
    EXPECT_EQ(EasyType::EaseInElastic(0.0f), 0.0f);
    // Negative zero compares equal to zero, so it must reach the limit as well. The comparison
    // accepts a zero of either sign as the result.
    EXPECT_EQ(EasyType::EaseInElastic(-0.0f), 0.0f);
    EXPECT_EQ(EasyType::EaseOutElastic(1.0f), 1.0f);
    EXPECT_EQ(EasyType::EaseInOutElastic(0.5f), 0.5f);

    // The smallest positive subnormal is not zero, so a test for exact zero alone does not catch
    // it, yet dividing by it can overflow to infinity.
    const float tiniest = std::numeric_limits<float>::denorm_min();
    // The inputs climb from subnormal (1e-40 is one too) to ordinary small floats, with the
    // tiniest tried on both sides of zero.
    const float nearSingular[][2] = {
        {tiniest, 0.0f}, {-tiniest, 0.0f}, {1e-40f, 0.0f}, {1e-30f, 0.0f}, {1e-7f, 0.0f},
    };
    for (const auto& [t, limit] : nearSingular) {
        const float value = EasyType::EaseInElastic(t);
        EXPECT_TRUE(std::isfinite(value)) << "t = " << t;
        EXPECT_NEAR(value, limit, 1e-3f) << "t = " << t;
    }
    // The ease-out curve has its singular point at 1, so the nearest float on each side is tried:
    // 1 - 2^-24 and 1 + 2^-23.
    for (float t : {std::nextafter(1.0f, 0.0f), std::nextafter(1.0f, 2.0f)}) {
        EXPECT_NEAR(EasyType::EaseOutElastic(t), 1.0f, 1e-5f) << "t = " << t;
    }
    // For the in-out curve the point is 0.5, and its neighbours are 0.5 - 2^-25 and 0.5 + 2^-24.
    // Both must stay close to the limit, or an animation would jump halfway.
    for (float t : {std::nextafter(0.5f, 0.0f), std::nextafter(0.5f, 1.0f)}) {
        EXPECT_NEAR(EasyType::EaseInOutElastic(t), 0.5f, 1e-5f) << "t = " << t;
    }
}

}  // namespace
}  // namespace Drovane
