// The headless runner: steps a world with a fixed real frame time, no window and no sound, so
// that tests, benchmarks and the bot get the same run every time.
#pragma once

#include <functional>

#include "engine/world.h"

namespace Kestrune::Engine {

class HeadlessRunner {
public:
    // frameSeconds: real time of every frame, default 1/60 s
    explicit HeadlessRunner(World& world, double frameSeconds = 1.0 / 60.0)
        : world_(world), frameSeconds_(frameSeconds) {}

    double frameSeconds() const { return frameSeconds_; }
    void SetFrameSeconds(double s) { frameSeconds_ = s; }

    // Runs `frames` frames.
    void Step(int frames = 1);
    // Runs frames until `seconds` of real time have passed (the last frame may be shorter).
    void RunFor(double seconds);
    // Runs frames until `done()` or `maxSeconds` of real time; returns whether done() came true.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);

    World& world() { return world_; }

private:
    World& world_;
    double frameSeconds_;
};

}  // namespace Kestrune::Engine
