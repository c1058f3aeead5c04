// Loading the GL ES functions through SDL.
#include "player/gl_api.h"

#include <SDL.h>

#include "platform/log.h"

namespace Kestrune::Player {

GlApi gl;

// Expands the function list into one lookup and one null test per entry. It stops at the first
// missing function: pointers before it are already set, and those after it keep the value they
// had.
bool LoadGl() {
#define KESTRUNE_GL_LOAD(name, upper)                                                  \
    gl.name = reinterpret_cast<PFNGL##upper##PROC>(SDL_GL_GetProcAddress("gl" #name)); \
    if (gl.name == nullptr) {                                                          \
        Platform::Log::Error("renderer: the GL driver has no gl" #name                 \
                             "; an OpenGL ES 3.0 driver is needed");                   \
        return false;                                                                  \
    }
    KESTRUNE_GL_FUNCTIONS(KESTRUNE_GL_LOAD)
#undef KESTRUNE_GL_LOAD
    return true;
}

}  // namespace Kestrune::Player
