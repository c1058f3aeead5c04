#include "battle/utility.h"

#include <fmt/format.h>

#include <cfenv>
#include <cmath>

namespace Kestrune {

namespace {

std::array<std::string, 30> MakeSuffixes() {
    std::array<std::string, 30> s{"K", "M", "B", "T"};
    for (int i = 0; i < 26; ++i)
        s[static_cast<size_t>(4 + i)] = std::string("a") + static_cast<char>('a' + i);
    return s;
}

// Round to the nearest whole number, halves to the even neighbour (the default IEEE mode).
double RoundHalfEven(double v) {
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(previous);
    return r;
}

}  // namespace

const std::array<std::string, 30> Utility::format = MakeSuffixes();

std::string PlainDecimal(double v) {
    if (v == 0.0) return "0";              // also turns -0 into "0"
    std::string s = fmt::format("{}", v);  // shortest text that reads back to the same number
    if (s.find_first_of("eE") == std::string::npos) return s;
    // Exponent form: write it out in full instead.
    s = fmt::format("{:.20f}", v);
    if (auto dot = s.find('.'); dot != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

std::string Utility::Convert(double x) {
    if (x < 1000.0) return PlainDecimal(RoundHalfEven(x));
    double scale = 1.0;
    for (size_t i = 0; i < format.size(); ++i) {
        scale *= 1000.0;
        const double a = x / scale;
        if (a < 1000.0) {
            const double rounded = a < 100.0 ? RoundHalfEven(a * 10.0) / 10.0 : RoundHalfEven(a);
            return PlainDecimal(rounded) + format[i];
        }
    }
    return PlainDecimal(x / 1e90);  // 1000^30
}

}  // namespace Kestrune
