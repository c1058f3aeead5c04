// Frame time as game code reads it. deltaTime is scaled frame time (real time capped at
// maximumDeltaTime, then times timeScale); inside FixedUpdate and the physics step it is
// fixedDeltaTime. Real time is the sum of the real frame times given to World::Frame, so a
// headless run with a fixed frame time is fully deterministic.
#pragma once

#include <cstdint>

namespace Kestrune::Engine {

struct TimeState {
    float deltaTime = 0.0f;                // seconds of game time this frame
    float unscaledDeltaTime = 0.0f;        // seconds of real time this frame (uncapped)
    float smoothDeltaTime = 0.0f;          // deltaTime smoothed over recent frames
    float fixedDeltaTime = 0.02f;          // seconds of game time per physics step, default 0.02
    float maximumDeltaTime = 1.0f / 3.0f;  // cap on the real frame time fed to game time, default 1/3 s
    float timeScale = 1.0f;                // 0 pauses game time, 1 is normal
    double time = 0.0;                     // game time since start
    double unscaledTime = 0.0;             // capped real time since start
    double fixedTime = 0.0;                // game time of the last physics step
    double realtimeSinceStartup = 0.0;
    int64_t frameCount = 0;
    int targetFrameRate = 60;  // frames per second the player paces itself to; -1: as fast as possible
    bool inFixedStep = false;
};

// Read access for game code: Time::deltaTime() and so on, from the current world.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float smoothDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static int64_t frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace Kestrune::Engine
