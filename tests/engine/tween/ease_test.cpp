// Easing curves: values at chosen points for each family, and the ends every curve must meet.
#include <gtest/gtest.h>

#include "engine/tween/ease.h"

namespace Kestrune::Engine {
namespace {

// A table pairs a curve and an input time with the value expected there, and the tests compare it
// with what Evaluate returns. The first test walks the table, the second checks the end values and
// the clamping of every curve in the enum range, and the third varies the overshoot argument.
// EaseName only labels failures.
struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

TEST(Ease, ValuesAtChosenPoints) {
    const EasePoint cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        // Back curves dip below 0 / rise above 1 by the overshoot (1.70158: 10 % at the extreme).
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
        // Elastic: 2^-5 of a swing at half time.
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.25f, 0.14644661f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
    }
}

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
    // The range runs from Linear to InOutSine by enum value, so a curve declared outside those two
    // is not checked here.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutSine); ++e) {
        const Ease ease = static_cast<Ease>(e);
        EXPECT_NEAR(Evaluate(ease, 0.0f), 0.0f, 1e-6f) << EaseName(ease);
        EXPECT_NEAR(Evaluate(ease, 1.0f), 1.0f, 1e-6f) << EaseName(ease);
        // Exact equality holds because a clamped input is the end input itself; the ends above
        // need a tolerance for rounding.
        EXPECT_EQ(Evaluate(ease, -0.5f), Evaluate(ease, 0.0f)) << EaseName(ease);
        EXPECT_EQ(Evaluate(ease, 1.5f), Evaluate(ease, 1.0f)) << EaseName(ease);
    }
}

TEST(Ease, OvershootScalesTheBackCurves) {
    EXPECT_NEAR(Evaluate(Ease::OutBack, 0.5f, 0.0f), Evaluate(Ease::OutCubic, 0.5f), 1e-6f)
        << "no overshoot is a plain cubic";
    // With the usual back formula an overshoot of 3 gives 1 - 4 * 0.125 + 3 * 0.25 = 1.25, against
    // about 1.088 by default.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.5f, 3.0f), Evaluate(Ease::OutBack, 0.5f));
}

}  // namespace
}  // namespace Kestrune::Engine
