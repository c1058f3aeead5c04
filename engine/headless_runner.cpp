#include "engine/headless_runner.h"

#include <algorithm>

#include "engine/render/render_registry.h"

namespace Kestrune::Engine {

namespace {

// No renderer consumes the frame's interface draw list here, so it is emptied before each frame
// (and holds the last frame's commands after it) instead of growing for as long as the run lasts.
void Frame(World& world, double seconds) {
    if (auto* registry = world.TryGet<RenderRegistry>()) registry->ui().Clear();
    world.Frame(seconds);
}

}  // namespace

void HeadlessRunner::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        Frame(world_, frameSeconds_);
}

void HeadlessRunner::RunFor(double seconds) {
    double left = seconds;
    while (left > 1e-9) {
        const double dt = std::min(frameSeconds_, left);
        Frame(world_, dt);
        left -= dt;
    }
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    double elapsed = 0.0;
    while (!done()) {
        if (elapsed >= maxSeconds) return false;
        Frame(world_, frameSeconds_);
        elapsed += frameSeconds_;
    }
    return true;
}

}  // namespace Kestrune::Engine
