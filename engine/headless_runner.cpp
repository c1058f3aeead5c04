#include "engine/headless_runner.h"

#include <algorithm>

namespace Kestrune::Engine {

void HeadlessRunner::Step(int frames) {
    for (int i = 0; i < frames; ++i) world_.Frame(frameSeconds_);
}

void HeadlessRunner::RunFor(double seconds) {
    double left = seconds;
    while (left > 1e-9) {
        const double dt = std::min(frameSeconds_, left);
        world_.Frame(dt);
        left -= dt;
    }
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    double elapsed = 0.0;
    while (!done()) {
        if (elapsed >= maxSeconds) return false;
        world_.Frame(frameSeconds_);
        elapsed += frameSeconds_;
    }
    return true;
}

}  // namespace Kestrune::Engine
