// Easing curves of the tween service: each maps the linear progress of a tween (0 at the start,
// 1 at the end) to the eased progress that is applied. Back and elastic curves leave [0, 1] on
// purpose (overshoot); every curve gives exactly 0 at 0 and 1 at 1.
#pragma once

#include <string_view>

namespace Kestrune::Engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,  // the tween service's default
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InSine,
    OutSine,
    InOutSine,
};

constexpr float kDefaultBackOvershoot = 1.70158f;  // how far back curves overshoot; 1.70158 gives 10 %

// Eased progress for linear progress t (clamped to [0, 1]). `overshoot` is used by the back curves.
float Evaluate(Ease ease, float t, float overshoot = kDefaultBackOvershoot);

std::string_view EaseName(Ease ease);

}  // namespace Kestrune::Engine
