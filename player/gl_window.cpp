/*
 * Opens a hidden SDL window with a GL ES 3.0 context and releases both on destruction.
 */
#include "player/gl_window.h"

#include <cstdlib>

namespace Kestrune::Player {

bool GlWindow::Open(const char* title, int width, int height) {
    // The final 0 keeps a value already set; this must precede SDL's video start, which picks the
    // driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    window = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) return false;
    context = SDL_GL_CreateContext(window);
    return context != nullptr;
}

// The context goes before its window.
GlWindow::~GlWindow() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace Kestrune::Player
