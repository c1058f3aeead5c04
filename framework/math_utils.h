// Small angle helpers.
#pragma once

namespace Kestrune::MathUtils {

// Brings an angle (degrees) into 0..360 inclusive by whole turns, as adding 360 while below 0 and
// subtracting 360 while above 360 would: 360 stays 360, 720 gives 360, -30 gives 330, -360 gives 0.
// A non-finite angle is returned as it is (no turn count would change it).
float Clamp360(float angle);

}  // namespace Kestrune::MathUtils
