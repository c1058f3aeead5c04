// The OpenGL ES 3.0 functions the renderer uses, loaded once through SDL_GL_GetProcAddress (no
// loader library). Call them as gl.Clear(...) after LoadGl() succeeded with a current context.
#pragma once

// Must come before the GLES header, which turns its function prototypes on when this is not
// defined. With 0 the header still gives the types, the constants and the PFNGL pointer types used
// below, but declares no gl functions that would have to be linked. A source file that includes
// the GLES header earlier, on its own, has already made that choice and this line comes too late
// for it.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

namespace Kestrune::Player {

// The one list of functions, expanded with a different X for each use: GlApi turns it into members
// and LoadGl into lookups, so a function added here is both declared and loaded. The name is given
// twice because the preprocessor cannot change case. X(GenBuffers, GENBUFFERS) yields the member
// gl.GenBuffers, of type PFNGLGENBUFFERSPROC, and the lookup of "glGenBuffers". Each entry is
// required: LoadGl fails when the driver lacks one, so an optional extension does not belong here.
// Every line but the last needs its trailing backslash.
#define KESTRUNE_GL_FUNCTIONS(X)                        \
    X(ActiveTexture, ACTIVETEXTURE)                     \
    X(AttachShader, ATTACHSHADER)                       \
    X(BindAttribLocation, BINDATTRIBLOCATION)           \
    X(BindBuffer, BINDBUFFER)                           \
    X(BindFramebuffer, BINDFRAMEBUFFER)                 \
    X(BindRenderbuffer, BINDRENDERBUFFER)               \
    X(BindTexture, BINDTEXTURE)                         \
    X(BindVertexArray, BINDVERTEXARRAY)                 \
    X(BlendFuncSeparate, BLENDFUNCSEPARATE)             \
    X(BlitFramebuffer, BLITFRAMEBUFFER)                 \
    X(BufferData, BUFFERDATA)                           \
    X(BufferSubData, BUFFERSUBDATA)                     \
    X(CheckFramebufferStatus, CHECKFRAMEBUFFERSTATUS)   \
    X(Clear, CLEAR)                                     \
    X(ClearColor, CLEARCOLOR)                           \
    X(CompileShader, COMPILESHADER)                     \
    X(CreateProgram, CREATEPROGRAM)                     \
    X(CreateShader, CREATESHADER)                       \
    X(CullFace, CULLFACE)                               \
    X(DeleteBuffers, DELETEBUFFERS)                     \
    X(DeleteFramebuffers, DELETEFRAMEBUFFERS)           \
    X(DeleteProgram, DELETEPROGRAM)                     \
    X(DeleteRenderbuffers, DELETERENDERBUFFERS)         \
    X(DeleteShader, DELETESHADER)                       \
    X(DeleteTextures, DELETETEXTURES)                   \
    X(DeleteVertexArrays, DELETEVERTEXARRAYS)           \
    X(DepthFunc, DEPTHFUNC)                             \
    X(DepthMask, DEPTHMASK)                             \
    X(Disable, DISABLE)                                 \
    X(DrawArrays, DRAWARRAYS)                           \
    X(DrawElementsInstanced, DRAWELEMENTSINSTANCED)     \
    X(Enable, ENABLE)                                   \
    X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY) \
    X(Finish, FINISH)                                   \
    X(FramebufferRenderbuffer, FRAMEBUFFERRENDERBUFFER) \
    X(FramebufferTexture2D, FRAMEBUFFERTEXTURE2D)       \
    X(FrontFace, FRONTFACE)                             \
    X(GenBuffers, GENBUFFERS)                           \
    X(GenerateMipmap, GENERATEMIPMAP)                   \
    X(GenFramebuffers, GENFRAMEBUFFERS)                 \
    X(GenRenderbuffers, GENRENDERBUFFERS)               \
    X(GenTextures, GENTEXTURES)                         \
    X(GenVertexArrays, GENVERTEXARRAYS)                 \
    X(GetError, GETERROR)                               \
    X(GetProgramInfoLog, GETPROGRAMINFOLOG)             \
    X(GetProgramiv, GETPROGRAMIV)                       \
    X(GetShaderInfoLog, GETSHADERINFOLOG)               \
    X(GetShaderiv, GETSHADERIV)                         \
    X(GetString, GETSTRING)                             \
    X(GetUniformLocation, GETUNIFORMLOCATION)           \
    X(LinkProgram, LINKPROGRAM)                         \
    X(PixelStorei, PIXELSTOREI)                         \
    X(ReadPixels, READPIXELS)                           \
    X(RenderbufferStorage, RENDERBUFFERSTORAGE)         \
    X(ShaderSource, SHADERSOURCE)                       \
    X(TexImage2D, TEXIMAGE2D)                           \
    X(TexParameteri, TEXPARAMETERI)                     \
    X(Uniform1i, UNIFORM1I)                             \
    X(Uniform3fv, UNIFORM3FV)                           \
    X(Uniform4fv, UNIFORM4FV)                           \
    X(UniformMatrix4fv, UNIFORMMATRIX4FV)               \
    X(UseProgram, USEPROGRAM)                           \
    X(VertexAttribDivisor, VERTEXATTRIBDIVISOR)         \
    X(VertexAttribPointer, VERTEXATTRIBPOINTER)         \
    X(Viewport, VIEWPORT)

// One typed pointer per entry of the list, so the compiler checks the arguments of gl.Clear(...)
// as it would those of a real prototype. The pointers start as null, and a call made before
// loading would jump through a null pointer.
struct GlApi {
#define KESTRUNE_GL_MEMBER(name, upper) PFNGL##upper##PROC name = nullptr;
    KESTRUNE_GL_FUNCTIONS(KESTRUNE_GL_MEMBER)
#undef KESTRUNE_GL_MEMBER
};

// The loaded functions (null until LoadGl succeeds).
extern GlApi gl;

// Loads every function with the current context; false (and an error line naming the first missing
// function) when the driver lacks one.
bool LoadGl();

}  // namespace Kestrune::Player
