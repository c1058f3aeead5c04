// Full screen through the window loop's F11.
#include "player/sdl_window_mode.h"

#include <SDL.h>

namespace Kestrune::Player {

// Reads the mode from the current GL window's flags and changes it by queueing an F11 press and
// release for the window loop to handle.
bool SdlWindowMode::fullscreen() const {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindowMode::SetFullscreen(bool on) {
    if (SDL_GL_GetCurrentWindow() == nullptr || fullscreen() == on) return;
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.state = SDL_PRESSED;
    press.key.keysym.sym = SDLK_F11;
    press.key.keysym.scancode = SDL_SCANCODE_F11;
    SDL_PushEvent(&press);
    // The matching release keeps F11 from staying held in the engine's input.
    SDL_Event release = press;
    release.type = SDL_KEYUP;
    release.key.state = SDL_RELEASED;
    SDL_PushEvent(&release);
}

}  // namespace Kestrune::Player
