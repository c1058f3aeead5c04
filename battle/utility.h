// The short amount text used for every coin, gem and price shown: 999, 1.5K, 123K, 2.5B, 1aa.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Kestrune {

class Utility {
public:
    // Suffixes in order of powers of 1000: "K", "M", "B", "T", then "aa" ... "az".
    static const std::array<std::string, 30> format;

    // Below 1000: the amount rounded to a whole number. Otherwise the amount in the first power
    // of 1000 that brings it under 1000, with one decimal under 100 and none from 100 on, and the
    // suffix of that power. Rounding takes halves to the even neighbour; numbers are written in
    // plain decimal without trailing zeros.
    static std::string Convert(double x);
};

// Plain decimal text of a number, without exponent and without trailing zeros ("1", "1.5").
std::string PlainDecimal(double v);

}  // namespace Kestrune
