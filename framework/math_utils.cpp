// Angle wrapping.
#include "framework/math_utils.h"

#include <cmath>

namespace Kestrune::MathUtils {

float Clamp360(float angle) {
    if (!std::isfinite(angle)) return angle;
    // Whole turns at once, so a huge angle costs one step, not millions of loop turns. The turn
    // counts give what adding or subtracting 360 one turn at a time gives: above 360 lands in
    // (0, 360] (720 gives 360), below 0 lands in [0, 360).
    if (angle > 360.0f) angle -= (std::ceil(angle / 360.0f) - 1.0f) * 360.0f;
    if (angle < 0.0f) angle -= std::floor(angle / 360.0f) * 360.0f;
    while (angle < 0.0f)
        angle += 360.0f;
    while (angle > 360.0f)
        angle -= 360.0f;
    return angle;
}

}  // namespace Kestrune::MathUtils
