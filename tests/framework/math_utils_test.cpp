// Angle wrapping into 0..360 inclusive.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/math_utils.h"

namespace Kestrune {
namespace {

// Runs `Clamp360` over a table of angles, then checks that NaN comes out as NaN.
TEST(MathUtils, Clamp360WrapsByWholeTurnsKeeping360) {
    struct Case {
        float in, out;
    };
    // 725 loses two turns and gives 5. Positive multiples of 360 stay at 360 while negative ones
    // become 0, so 720 and -720 differ.
    for (Case k : {Case{-30, 330}, Case{725, 5}, Case{360, 360}, Case{0, 0}, Case{-360, 0}, Case{720, 360},
                   Case{1080.5f, 0.5f}, Case{-720, 0}, Case{-0.5f, 359.5f}, Case{359, 359},
                   Case{1e7f, std::fmod(1e7f, 360.0f)}}) {
        EXPECT_FLOAT_EQ(MathUtils::Clamp360(k.in), k.out) << k.in;
    }
    EXPECT_TRUE(std::isnan(MathUtils::Clamp360(std::numeric_limits<float>::quiet_NaN())));
}

}  // namespace
}  // namespace Kestrune
