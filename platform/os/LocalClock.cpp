// Calendar arithmetic for wall-clock readings, the system clock and the installed-clock facade.
#include "platform/os/LocalClock.h"

#include <cmath>
#include <ctime>

namespace platform {

namespace {

// Calendar readings are converted to a count of seconds since 1970 and back, so arithmetic crosses
// months and leap years without special cases. WallSeconds counts days through DaysFromCivil,
// FromWallSeconds reverses it through CivilFromDays, and Plus chains the two. LocalClock::Now
// reads the installed clock, or the system one when the pointer is null.
bool IsLeapYear(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int64_t year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian), in 64 bits for any int year.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted to round down: year -1 gives
    // era -1 and yoe 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306
    // and doe 135080; 584388 + 135080 - 719468 is 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Leap days are taken out before dividing by 365. On the era's last day, 146096, this gives
    // 145999 / 365 = 399, where a plain division would give 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

const SystemLocalClock g_systemClock;
const ILocalClock* g_clock = nullptr;

}  // namespace

bool LocalDateTime::IsValid() const {
    if (month < 1 || month > 12) return false;
    // The month was checked first because DaysInMonth indexes its table with it.
    if (day < 1 || day > DaysInMonth(year, month)) return false;
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 60 && millisecond >= 0 &&
           millisecond <= 999;
}

double LocalDateTime::WallSeconds() const {
    const int64_t days = DaysFromCivil(year, month, day);
    const int64_t whole = days * 86400 + hour * 3600 + minute * 60 + second;
    return static_cast<double>(whole) + millisecond / 1000.0;
}

LocalDateTime LocalDateTime::FromWallSeconds(int64_t seconds) {
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Moments before 1970 borrow a day: -1 second becomes day -1 with 86399 left, 1969-12-31
    // 23:59:59.
    if (rest < 0) {
        rest += 86400;
        days -= 1;
    }
    LocalDateTime t;
    int64_t year = 0;
    CivilFromDays(days, year, t.month, t.day);
    t.year = static_cast<int>(year);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

LocalDateTime LocalDateTime::Plus(double seconds) const {
    const double total = WallSeconds() + seconds;
    const double whole = std::floor(total);
    LocalDateTime t = FromWallSeconds(static_cast<int64_t>(whole));
    t.millisecond = static_cast<int>(std::lround((total - whole) * 1000.0));
    // A fraction such as 0.9996 rounds to 1000 milliseconds, which is out of range, so it carries
    // into the next second with milliseconds at zero.
    if (t.millisecond == 1000) {
        t = FromWallSeconds(static_cast<int64_t>(whole) + 1);
    }
    return t;
}

LocalDateTime SystemLocalClock::Now() const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    const time_t seconds = now.tv_sec;
    localtime_r(&seconds, &local);
    LocalDateTime t;
    // tm counts years from 1900 and months from 0.
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    t.millisecond = static_cast<int>(now.tv_nsec / 1000000);
    return t;
}

void LocalClock::Install(const ILocalClock* clock) { g_clock = clock; }

LocalDateTime LocalClock::Now() { return (g_clock ? *g_clock : static_cast<const ILocalClock&>(g_systemClock)).Now(); }

}  // namespace platform
