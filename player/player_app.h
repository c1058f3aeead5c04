// The player's two ways of running a world: in a window (SDL2 + GL ES 3.0, input, pacing, F11,
// screenshots) or headless (fixed frame time, no window, no sound).
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "player/player_options.h"

namespace Kestrune::Engine {
class World;
}

namespace Kestrune::Player {

struct WindowHooks {
    // When the process started, for the start-up time reported with the first frame.
    std::chrono::steady_clock::time_point launched = std::chrono::steady_clock::now();
    // Called after the window and renderer exist, before the first frame (open the audio device here).
    std::function<void()> started;
    // Focus lost (true) or regained (false), after the world heard of it (pause sound here).
    std::function<void(bool)> paused;
    // Called each frame just before drawing, after the screen size is known (overlays such as toasts).
    std::function<void()> beforeRender;
    // Called after the last frame, while SDL is still up (close the audio device here).
    std::function<void()> stopping;
    // Called before every frame, after the window's own events (the bot feeds its input here).
    std::function<void()> beforeFrame;
    // Given the real time measured for the next frame (headless: the fixed frame time), returns
    // the time to run it for: a replay's recorded time; a recording notes it. Empty: as measured.
    std::function<double(double)> frameTime;
    // Asked after every frame; true ends the run (the bot has played its levels).
    std::function<bool()> finished;
    // Asked after every frame; true means the run cannot go on (the level cannot start). A
    // headless run ends at once with exit status 1; a windowed one goes on (the error shown on
    // screen by beforeFrame) and returns 1 when closed.
    std::function<bool()> failed;
};

// A run in a window, one frame at a time: the native loop below drives it with its own pacing,
// the browser's frame callback (web_loop.h) once per animation frame.
class WindowedRun {
public:
    WindowedRun(Engine::World& world, const PlayerOptions& options, const WindowHooks& hooks);
    ~WindowedRun();
    WindowedRun(const WindowedRun&) = delete;
    WindowedRun& operator=(const WindowedRun&) = delete;

    // Opens the window, the GL context and the renderer, then calls `started`; false (logged)
    // when one cannot be made.
    bool Start();
    // Events, one world frame, the screenshot when due, the swap; false once the run is over
    // (closed, --frames reached, `finished`), the last frame already shown.
    bool Frame();
    // Calls `stopping` and releases the renderer; the exit code (0, or 1 when a screenshot could
    // not be written or `failed` said so). The window closes when the run is destroyed.
    int Finish();
    // The frame cap: --fps, else the game's target frame rate.
    int fps() const;
    // False while fast-forwarding to a screenshot: the next frame is due at once.
    bool paced() const;
    long frames() const;

private:
    struct State;
    static bool ScreenshotDue(const State& s, long frame);
    static void Draw(State& s);
    static void Show(State& s, std::chrono::steady_clock::time_point begun,
                     std::chrono::steady_clock::time_point simulated);
    std::unique_ptr<State> state_;
};

// Runs the world in a window until it is closed or --frames is reached; returns the exit code
// (0, or 1 when no window or GL context could be made or `failed` said so).
int RunWindowed(Engine::World& world, const PlayerOptions& options, const WindowHooks& hooks = {});
// Runs --frames frames (600 when not given; without limit when a `finished` hook is given), each
// frame at the --fps frame time or, without --fps, at the game's target frame rate of that frame,
// or until `finished` or `failed`, and prints one summary line (with the last frame's rate);
// returns 0, or 1 when `failed` ended it.
int RunHeadless(Engine::World& world, const PlayerOptions& options, const WindowHooks& hooks = {});

}  // namespace Kestrune::Player
