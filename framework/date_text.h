// The text forms of the profile's stored timestamps (local wall-clock time, second resolution):
//   Invariant  "07/04/2023 18:05:09"   month/day/year hours:minutes:seconds, 24-hour clock
//   Regional   "2023-07-04T18:05:09"   ISO 8601 without a zone: this device's form for the
//                                      calendar stamps; it reads back to the same second
// Parsing is strict (every digit, every separator, a real calendar date); anything else is nullopt.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace Kestrune::DateText {

std::string FormatInvariant(Platform::DateTime t);
std::optional<Platform::DateTime> ParseInvariant(std::string_view text);

std::string FormatRegional(Platform::DateTime t);
std::optional<Platform::DateTime> ParseRegional(std::string_view text);

}  // namespace Kestrune::DateText
