// The device's local wall clock, behind an interface so tests can set the date and time.
#pragma once

#include <cstdint>

namespace platform {

// One reading of the local wall clock, as the calendar on the device shows it.
struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1 … 12
    int day = 1;    // 1 … days in the month
    int hour = 0;   // 0 … 23
    int minute = 0;
    int second = 0;  // 0 … 60 (a leap second reads as 60)
    int millisecond = 0;

    // True when the fields name a real calendar moment.
    bool IsValid() const;
    // Seconds from 1970-01-01 00:00:00 on the same wall clock, as if it were UTC: no time zone or
    // daylight-saving shift enters, so two readings subtract as the clock faces show them.
    double WallSeconds() const;
    // The reading `seconds` later on the same wall clock (negative goes back).
    LocalDateTime Plus(double seconds) const;
    // The reading at a whole number of wall-clock seconds since 1970, milliseconds zero.
    static LocalDateTime FromWallSeconds(int64_t seconds);
};

// Answers the current local date and time.
class ILocalClock {
public:
    virtual ~ILocalClock() = default;
    // The current reading, to the millisecond.
    virtual LocalDateTime Now() const = 0;
};

// The operating system's clock in the process's time zone (the TZ variable, else the system's).
class SystemLocalClock final : public ILocalClock {
public:
    LocalDateTime Now() const override;
};

// A clock that reads what it was set to; tests move it by hand.
class FixedLocalClock final : public ILocalClock {
public:
    FixedLocalClock() = default;
    explicit FixedLocalClock(const LocalDateTime& now) : now_(now) {}
    LocalDateTime Now() const override { return now_; }
    // Sets the reading.
    void Set(const LocalDateTime& now) { now_ = now; }
    // Moves the reading on by `seconds` (negative sets it back).
    void Advance(double seconds) { now_ = now_.Plus(seconds); }

private:
    LocalDateTime now_;
};

// The static entry point through which game code reads the local date and time.
class LocalClock {
public:
    LocalClock() = delete;
    // Routes later readings to clock (not owned; it must outlive its installation); nullptr restores the system clock.
    static void Install(const ILocalClock* clock);
    // The current local date and time from the installed clock.
    static LocalDateTime Now();
};

}  // namespace platform
