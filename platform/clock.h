// Local date and time for the game's calendar rules (daily reward, offline earnings, missions).
// DateTime is a plain local wall-clock time with second resolution; the clock is a service so a
// test can set the day and the hour.
#pragma once

#include <cstdint>
#include <string>

namespace Kestrune::Platform {

struct DateTime {
    // Seconds since 1970-01-01 00:00:00 of the local wall clock (no time zone attached).
    int64_t seconds = 0;

    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    int Year() const;
    int Month() const;   // 1..12
    int Day() const;     // 1..31
    int Hour() const;    // 0..23
    int Minute() const;  // 0..59
    int Second() const;  // 0..59
    // 0 = Sunday ... 6 = Saturday
    int DayOfWeek() const;
    // Midnight of the same day.
    DateTime Date() const;
    // Whole days since 1970-01-01 (floor).
    int64_t DayNumber() const;

    DateTime AddSeconds(int64_t s) const { return {seconds + s}; }
    DateTime AddDays(int64_t d) const { return {seconds + d * 86400}; }

    // "2026-12-23T08:05:09"
    std::string ToIso8601() const;

    auto operator<=>(const DateTime&) const = default;
};

class Clock {
public:
    static constexpr const char* kServiceName = "Clock";
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;
};

// The machine's local time.
class SystemClock final : public Clock {
public:
    DateTime Now() const override;
};

// A clock a test sets and advances by hand.
class ManualClock final : public Clock {
public:
    explicit ManualClock(DateTime now = DateTime::FromCivil(2026, 1, 1, 12)) : now_(now) {}
    DateTime Now() const override { return now_; }
    void Set(DateTime now) { now_ = now; }
    void Advance(int64_t seconds) { now_ = now_.AddSeconds(seconds); }

private:
    DateTime now_;
};

}  // namespace Kestrune::Platform
