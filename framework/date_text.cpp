// Strict formatting and parsing of the profile's two timestamp forms.
#include "framework/date_text.h"

#include <fmt/format.h>

namespace Kestrune::DateText {

namespace {

// Reads `count` digits at text[pos]; nullopt when any is not a digit.
std::optional<int> Digits(std::string_view text, size_t pos, size_t count) {
    // Checked before the loop so that no index passes the end of the text.
    if (pos + count > text.size()) return std::nullopt;
    int value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        // Shifts the earlier digits one place left: "18" gives 1, then 1 * 10 + 8 = 18.
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool LeapYear(int y) {
    // 2024 and 2000 are leap years, 1900 is not: a century year must also divide by 400.
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

std::optional<Platform::DateTime> Civil(int year, int month, int day, int hour, int minute, int second) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before it indexes kDays below. Hour, minute and second have no
    // lower check because the callers pass values from Digits, which are never negative.
    if (year < 1 || month < 1 || month > 12 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    // February 2024 gets 28 + 1 = 29 days, so the 29th passes there and fails in 2023.
    const int days = kDays[month - 1] + (month == 2 && LeapYear(year) ? 1 : 0);
    if (day < 1 || day > days) return std::nullopt;
    return Platform::DateTime::FromCivil(year, month, day, hour, minute, second);
}

// Checks that text has `pattern`'s length and its separators where the pattern has them.
bool Shape(std::string_view text, std::string_view pattern) {
    // Equal length is what makes text[i] valid in the loop.
    if (text.size() != pattern.size()) return false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A '9' marks a place for a digit and accepts any character here; Digits refuses the wrong
        // ones afterwards.
        if (pattern[i] != '9' && text[i] != pattern[i]) return false;
    }
    return true;
}

}  // namespace

std::string FormatInvariant(Platform::DateTime t) {
    // Zero padding keeps each field at the width that ParseInvariant reads by position; without it
    // "7/4/2023" would fail Shape.
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", t.Month(), t.Day(), t.Year(), t.Hour(),
                       t.Minute(), t.Second());
}

std::optional<Platform::DateTime> ParseInvariant(std::string_view text) {
    if (!Shape(text, "99/99/9999 99:99:99")) return std::nullopt;
    // The offsets follow the pattern: month at 0, day at 3, year at 6, with the separators between
    // them skipped.
    auto mo = Digits(text, 0, 2), d = Digits(text, 3, 2), y = Digits(text, 6, 4);
    auto h = Digits(text, 11, 2), mi = Digits(text, 14, 2), s = Digits(text, 17, 2);
    if (!mo || !d || !y || !h || !mi || !s) return std::nullopt;
    return Civil(*y, *mo, *d, *h, *mi, *s);
}

std::string FormatRegional(Platform::DateTime t) {
    // ParseRegional accepts only the 19-character form without fractions or a zone, so the two
    // must stay in step.
    return t.ToIso8601();
}

std::optional<Platform::DateTime> ParseRegional(std::string_view text) {
    if (!Shape(text, "9999-99-99T99:99:99")) return std::nullopt;
    // Here the year comes first, so the date offsets differ from ParseInvariant while the time
    // offsets are the same.
    auto y = Digits(text, 0, 4), mo = Digits(text, 5, 2), d = Digits(text, 8, 2);
    auto h = Digits(text, 11, 2), mi = Digits(text, 14, 2), s = Digits(text, 17, 2);
    if (!mo || !d || !y || !h || !mi || !s) return std::nullopt;
    return Civil(*y, *mo, *d, *h, *mi, *s);
}

}  // namespace Kestrune::DateText
