// Wall-clock readings: calendar checks, differences as the clock faces show them, the system clock in a zone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/os/LocalClock.h"
#include "tests/platform/ScopedEnv.h"

namespace {

using platform::LocalDateTime;

// Checks the arithmetic of calendar readings first and then the clocks that hand them out. The
// value tests build readings with At, where omitted time parts are zero, and compare them through
// WallSeconds, which counts seconds of the clock face from the start of 1970. The clock tests
// change process-wide state, the TZ variable and the installed clock, so their steps depend on
// order.
LocalDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return LocalDateTime{y, mo, d, h, mi, s, ms};
}

TEST(LocalDateTimeTest, OnlyRealCalendarMomentsAreValid) {
    EXPECT_TRUE(At(2024, 2, 29).IsValid());
    // A century year is a leap year when 400 divides it: 2000 passes here, while 1900 is refused
    // below.
    EXPECT_TRUE(At(2000, 2, 29).IsValid());
    // Second 60 leaves room for a leap second, so the first refused value is 61.
    EXPECT_TRUE(At(2026, 12, 31, 23, 59, 60, 999).IsValid());
    EXPECT_FALSE(At(2023, 2, 29).IsValid());
    EXPECT_FALSE(At(1900, 2, 29).IsValid());
    EXPECT_FALSE(At(2026, 4, 31).IsValid());
    EXPECT_FALSE(At(2026, 13, 1).IsValid());
    EXPECT_FALSE(At(2026, 0, 1).IsValid());
    EXPECT_FALSE(At(2026, 1, 0).IsValid());
    EXPECT_FALSE(At(2026, 1, 1, 24).IsValid());
    EXPECT_FALSE(At(2026, 1, 1, 0, 60).IsValid());
    EXPECT_FALSE(At(2026, 1, 1, 0, 0, 61).IsValid());
}

TEST(LocalDateTimeTest, DifferencesCountCalendarDaysAcrossMonthsYearsAndLeapDays) {
    EXPECT_DOUBLE_EQ(At(1970, 1, 1).WallSeconds(), 0.0);
    // The span crosses 29 February, hence two days instead of one.
    EXPECT_DOUBLE_EQ(At(2024, 3, 1).WallSeconds() - At(2024, 2, 28).WallSeconds(), 2 * 86400.0);
    EXPECT_DOUBLE_EQ(At(2025, 1, 1).WallSeconds() - At(2024, 1, 1).WallSeconds(), 366 * 86400.0);
    EXPECT_DOUBLE_EQ(At(2026, 1, 1, 0, 0, 0).WallSeconds() - At(2025, 12, 31, 23, 59, 59, 500).WallSeconds(), 0.5);
    // Agrees with the C library's UTC arithmetic on an ordinary date.
    std::tm tm{};
    // struct tm counts years from 1900 and months from zero, so 11 means December.
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 25;
    tm.tm_hour = 13;
    tm.tm_min = 29;
    tm.tm_sec = 53;
    EXPECT_DOUBLE_EQ(At(2026, 12, 25, 13, 29, 53).WallSeconds(), static_cast<double>(timegm(&tm)));
}

TEST(LocalDateTimeTest, PlusWalksTheCalendarBothWays) {
    // 59.500 s plus 0.75 s is 60.250 s, which carries through minute, hour and day to 29 February,
    // 00:00:00.250.
    const LocalDateTime t = At(2024, 2, 28, 23, 59, 59, 500).Plus(0.75);
    EXPECT_EQ(t.year, 2024);
    EXPECT_EQ(t.month, 2);
    EXPECT_EQ(t.day, 29);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.second, 0);
    EXPECT_EQ(t.millisecond, 250);
    const LocalDateTime back = At(2026, 1, 1).Plus(-1.0);
    EXPECT_EQ(back.year, 2025);
    EXPECT_EQ(back.month, 12);
    EXPECT_EQ(back.day, 31);
    EXPECT_EQ(back.hour, 23);
    EXPECT_EQ(back.minute, 59);
    EXPECT_EQ(back.second, 59);
}

TEST(SystemLocalClockTest, ReadsTheWallClockOfTheProcesssTimeZone) {
    platform::store_test::ScopedEnv utc("TZ", "UTC0");
    // The C library takes up a changed TZ at this call.
    tzset();
    const LocalDateTime inUtc = platform::SystemLocalClock().Now();
    {
        platform::store_test::ScopedEnv tokyo(
            "TZ", "JST-9");  // a POSIX zone string: nine hours ahead, no daylight saving, no zone files needed
        tzset();
        const LocalDateTime inTokyo = platform::SystemLocalClock().Now();
        const double shift = inTokyo.WallSeconds() - inUtc.WallSeconds();
        // The two readings are taken moments apart, so 32400 s gets a few seconds of tolerance.
        EXPECT_NEAR(shift, 9 * 3600.0, 5.0);
        EXPECT_TRUE(inTokyo.IsValid());
    }
    tzset();
}

TEST(LocalClockTest, AnInstalledClockAnswersUntilItIsRemoved) {
    platform::FixedLocalClock fixed(At(2030, 6, 15, 12));
    platform::LocalClock::Install(&fixed);
    EXPECT_EQ(platform::LocalClock::Now().year, 2030);
    // The advance is seen through LocalClock because the installed pointer refers to this same
    // object, which must therefore outlive its installation.
    fixed.Advance(86400.0);
    EXPECT_EQ(platform::LocalClock::Now().day, 16);
    platform::LocalClock::Install(nullptr);
    EXPECT_NE(platform::LocalClock::Now().year, 2030);
}

}  // namespace
