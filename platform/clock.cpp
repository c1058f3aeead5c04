/*
 * Converts between calendar dates and a single count of seconds, using integer arithmetic.
 * FromCivil packs a date and time into that count; the getters floor it to a day number, then turn
 * the day into a date or the remainder into a time. SystemClock passes the machine's local time
 * through the same packing.
 */
#include "platform/clock.h"

#include <fmt/format.h>

#include <ctime>

namespace Kestrune::Platform {

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date (after Howard Hinnant's civil algorithms).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years start in March here, which puts a leap day last; January and February belong to the
    // year before. 1970-01-01 becomes day 306 of 1969 and yields 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int64_t year;
    unsigned month, day;
};

Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

// Division in C++ truncates toward zero, so an inexact negative quotient is lowered by one: second
// -1 falls on day -1, at hour 23.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    return {DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
            hour * 3600 + minute * 60 + second};
}

int64_t DateTime::DayNumber() const {
    return FloorDiv(seconds, 86400);
}
int DateTime::Year() const {
    return static_cast<int>(CivilFromDays(DayNumber()).year);
}
int DateTime::Month() const {
    return static_cast<int>(CivilFromDays(DayNumber()).month);
}
int DateTime::Day() const {
    return static_cast<int>(CivilFromDays(DayNumber()).day);
}
int DateTime::Hour() const {
    return static_cast<int>((seconds - DayNumber() * 86400) / 3600);
}
int DateTime::Minute() const {
    return static_cast<int>((seconds - DayNumber() * 86400) % 3600 / 60);
}
int DateTime::Second() const {
    return static_cast<int>((seconds - DayNumber() * 86400) % 60);
}
int DateTime::DayOfWeek() const {
    // Day 0 was a Thursday, hence the 4. Adding 7 lifts negative remainders: day -5 gives 6,
    // Saturday.
    return static_cast<int>(FloorDiv(DayNumber() + 4, 1) % 7 + 7) % 7;
}
DateTime DateTime::Date() const {
    return {DayNumber() * 86400};
}

std::string DateTime::ToIso8601() const {
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", Year(), Month(), Day(), Hour(), Minute(),
                       Second());
}

DateTime SystemClock::Now() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The tm fields count years from 1900 and months from 0.
    return DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                               local.tm_min, local.tm_sec);
}

}  // namespace Kestrune::Platform
