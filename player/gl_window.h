// GlWindow: a hidden SDL window with a GL ES 3.0 context, for drawing with the GL renderer outside
// the player (the crowd screenshot test, the render benchmarks). Without a display it asks for
// SDL's offscreen driver, unless SDL_VIDEODRIVER already names one.
#pragma once

#include <SDL.h>

namespace Kestrune::Player {

struct GlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    GlWindow() = default;
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;
    ~GlWindow();

    // false when there is no video or no GL ES 3.0 context (SDL_GetError says why).
    bool Open(const char* title, int width, int height);
};

}  // namespace Kestrune::Player
