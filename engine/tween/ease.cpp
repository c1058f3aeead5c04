// Easing curves (Robert Penner's family, written from their formulas).
#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>

namespace Kestrune::Engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// The formula is 0 at t = 0 but not quite 1 at t = 1: 2^-10 * sin(30 degrees) + 1 is about 1.0005.
// The early returns pin both ends, so a finished tween lands on its end value.
float ElasticOut(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // Period 0.3 of the duration, amplitude 1: the usual "rubber band" settle.
    return std::pow(2.0f, -10.0f * t) * std::sin((t - 0.075f) * (2.0f * kPi) / 0.3f) + 1.0f;
}

}  // namespace

float Evaluate(Ease ease, float t, float overshoot) {
    // Only the input is clamped. The result is not, so back and elastic curves can pass the end
    // values.
    t = std::clamp(t, 0.0f, 1.0f);
    const float s = overshoot;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // Two parabolas that meet at 0.5 when t = 0.5; t = 0.75 gives 1 - 2 * 0.0625 = 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Ease::InBack:
            // Negative while t < s / (s + 1); with the default s it dips to about -0.1 near t =
            // 0.42.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            // InBack mirrored in time and value: u runs from -1 to 0, and the peak of about 1.1
            // comes near t = 0.58.
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, which would halve the overshoot too; the larger
            // s2 brings it back to about 10 % for the default s.
            const float s2 = s * 1.525f;
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return 0.5f * (u * u * ((s2 + 1.0f) * u - s2));
            }
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
        }
        case Ease::InElastic:
            // OutElastic run backwards and flipped, so its exact ends carry over.
            return 1.0f - ElasticOut(1.0f - t);
        case Ease::OutElastic:
            return ElasticOut(t);
        case Ease::InOutElastic:
            // Each half runs a whole elastic curve at half size; they join at 0.5.
            return t < 0.5f ? 0.5f * (1.0f - ElasticOut(1.0f - 2.0f * t))
                            : 0.5f * (1.0f + ElasticOut(2.0f * t - 1.0f));
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(t * kPi));
    }
    // Reached only by a value that is no enumerator, which is treated as linear.
    return t;
}

// The views point at string literals, so they stay valid for the whole run.
std::string_view EaseName(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::InElastic:
            return "InElastic";
        case Ease::OutElastic:
            return "OutElastic";
        case Ease::InOutElastic:
            return "InOutElastic";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
    }
    return "?";
}

}  // namespace Kestrune::Engine
