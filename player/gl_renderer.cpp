// GL ES 3.0 drawing of a RenderFrame. The world is left-handed and the projection already maps it
// to GL clip space, so triangles that face the camera come out clockwise on screen: front faces are
// GL_CW.
#include "player/gl_renderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/render/render_assets.h"
#include "engine/render/render_registry.h"
#include "engine/render/texture_atlas.h"
#include "engine/render/ui_mesh.h"
#include "engine/world.h"
#include "platform/log.h"

namespace Kestrune::Player {

namespace {

// The lit shaders come in two variants: with TEXTURED defined they sample the atlas, without it
// they skip the texture coordinates altogether (fewer values to interpolate per triangle).
// Lighting is per vertex: the meshes are smooth enough that it looks the same, and on a software
// renderer the fragment stage is most of a crowded frame (about half of it was the lighting).
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec4 uUvRect;
uniform int uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#ifdef TEXTURED
out vec2 vUv;
#endif
out vec4 vColor;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    vColor = iColor;
    if (uLit != 0) {
        vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x);
        vec3 c1 = vec3(iRow0.y, iRow1.y, iRow2.y);
        vec3 c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
        // Cofactor matrix: the inverse transpose up to scale, right under non-uniform scale.
        vec3 n = normalize(mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1)) * aNormal);
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        // Hemisphere ambient: a little more from the sky than from the ground.
        vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
        vColor.rgb *= ambient + uLightColor * diffuse;
    }
#ifdef TEXTURED
    vUv = mix(uUvRect.xy, uUvRect.zw, aUv);
#endif
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Gives the lit colour, with the atlas and the dither pattern compiled in only where defined.
// Dither thresholds run from 0.5 / 16 to 15.5 / 16, so alpha 1 keeps each pixel and alpha 0 keeps
// none. At alpha 0.5 the thresholds up to 7.5 / 16 pass, which is 8 pixels of every 16. This lets
// a part fade in the opaque pass, with depth writes and without sorting.
const char* kLitFragment = R"(
precision mediump float;
#ifdef TEXTURED
in vec2 vUv;
#endif
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
#ifdef DITHERED
// A 4 x 4 ordered pattern (Bayer's, in bit operations: a table indexed per pixel is slow on
// software renderers): a fading crowd part covers the share of pixels its alpha says, and its
// picture (the impostor shader) exactly the others.
int Bayer2(ivec2 p) { return ((p.x ^ p.y) & 1) * 2 + (p.y & 1); }
float Threshold() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    return (float(4 * Bayer2(p & 1) + Bayer2((p >> 1) & 1)) + 0.5) / 16.0;
}
#endif
void main() {
    vec4 base = vColor;
#ifdef DITHERED
    if (Threshold() >= vColor.a) discard;
#endif
#ifdef TEXTURED
    base *= texture(uAtlas, vUv);
#endif
    fragColor = base;
}
)";

// Takes vertices that are already placed and only applies uMatrix. That lets one program serve
// both the world's quads, with the camera's matrix, and the UI, with a matrix in pixels.
const char* kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// The cut at 0.004 lies just above 1 / 255, so pixels that blending would leave practically
// unchanged are dropped.
const char* kQuadFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uAtlas, vUv);
    if (c.w < 0.004) discard;
    fragColor = c;
}
)";

// Far crowd figures: a quad per figure facing the camera, its picture from the impostor atlas
// (already lit when it was rendered), alpha-tested, covering the pixels its fading parts leave.
const char* kImpostorVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentre;
layout(location = 2) in vec4 iUv;
layout(location = 3) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out float vCoverage;
void main() {
    vec3 world = iCentre.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iCentre.w;
    vUv = mix(iUv.xy, iUv.zw, aCorner + 0.5);
    vCoverage = iColor.a;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* kImpostorFragment = R"(
precision mediump float;
in vec2 vUv;
in float vCoverage;
uniform sampler2D uAtlas;
out vec4 fragColor;
int Bayer2(ivec2 p) { return ((p.x ^ p.y) & 1) * 2 + (p.y & 1); }
float Threshold() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    return (float(4 * Bayer2(p & 1) + Bayer2((p >> 1) & 1)) + 0.5) / 16.0;
}
void main() {
    if (Threshold() < 1.0 - vCoverage) discard;
    vec4 c = texture(uAtlas, vUv);
    if (c.a < 0.5) discard;
    fragColor = vec4(c.rgb / c.a, 1.0);
}
)";

// Vertex numbers 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), which enclose the whole
// screen without a vertex buffer. vHeight is 0 at the bottom edge and 1 at the top one. z equal to
// w puts the sky at depth 1, the value the depth buffer is cleared to.
const char* kSkyVertex = R"(
out float vHeight;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
precision mediump float;
in float vHeight;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() {
    fragColor = mix(uBottom, uTop, clamp(vHeight, 0.0, 1.0));
}
)";

// Returns the shader, or 0 after logging the driver's message. GL never hands out 0 as a shader
// name, so Build can use it as the failure mark.
GLuint Compile(GLenum kind, const char* source) {
    GLuint s = gl.CreateShader(kind);
    gl.ShaderSource(s, 1, &source, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
        Platform::Log::Error("renderer: a shader did not compile (the driver must support GLSL ES 3.00): {}",
                             log);
        gl.DeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// Releases no GL objects. That is the work of Shutdown, which has to run while the context is
// still current.
GlRenderer::~GlRenderer() = default;

// Compiles and links one program and looks up its uniforms. The header goes in front of both
// sources because GLSL ES wants #version before anything else, and the defines after it select the
// variant, so one pair of sources makes several programs.
bool GlRenderer::Build(Program& p, const char* vertex, const char* fragment, const char* header) {
    const std::string vsSource = std::string(header) + vertex;
    const std::string fsSource = std::string(header) + fragment;
    GLuint vs = Compile(GL_VERTEX_SHADER, vsSource.c_str());
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fsSource.c_str());
    if (vs == 0 || fs == 0) return false;
    p.id = gl.CreateProgram();
    gl.AttachShader(p.id, vs);
    gl.AttachShader(p.id, fs);
    gl.LinkProgram(p.id);
    // A shader attached to a program is only marked for deletion here; GL frees it together with
    // the program.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetProgramInfoLog(p.id, sizeof log, nullptr, log);
        Platform::Log::Error("renderer: a shader program did not link: {}", log);
        return false;
    }
    // A name the program does not use gives location -1, and GL ignores a uniform set at -1. All
    // programs can therefore share the one Program struct, and code such as SetLitUniforms needs
    // no test for what a variant has.
    auto at = [&](const char* name) { return gl.GetUniformLocation(p.id, name); };
    p.viewProjection = at("uViewProjection");
    p.uvRect = at("uUvRect");
    p.lit = at("uLit");
    p.lightDir = at("uLightDirection");
    p.lightColor = at("uLightColor");
    p.ambient = at("uAmbient");
    p.atlas = at("uAtlas");
    p.top = at("uTop");
    p.bottom = at("uBottom");
    p.matrix = at("uMatrix");
    p.right = at("uRight");
    p.up = at("uUp");
    return true;
}

// Needs a current context and loads the functions before any other GL call. ready_ is set only at
// the very end, so after a failed step Render, Present and ReadPixels do nothing.
bool GlRenderer::Init() {
    if (ready_) return true;
    if (!LoadGl()) return false;
    constexpr const char* kPlain = "#version 300 es\n";
    constexpr const char* kTextured = "#version 300 es\n#define TEXTURED 1\n";
    constexpr const char* kDithered = "#version 300 es\n#define DITHERED 1\n";
    constexpr const char* kTexturedDithered = "#version 300 es\n#define TEXTURED 1\n#define DITHERED 1\n";
    // The chain stops at the first program that fails, whose error has then been logged.
    if (!Build(lit_, kLitVertex, kLitFragment, kPlain) ||
        !Build(litTextured_, kLitVertex, kLitFragment, kTextured) ||
        !Build(litDithered_, kLitVertex, kLitFragment, kDithered) ||
        !Build(litTexturedDithered_, kLitVertex, kLitFragment, kTexturedDithered) ||
        !Build(impostor_, kImpostorVertex, kImpostorFragment, kPlain) ||
        !Build(quad_, kQuadVertex, kQuadFragment, kPlain) || !Build(sky_, kSkyVertex, kSkyFragment, kPlain)) {
        return false;
    }
    gl.GenBuffers(1, &instanceBuffer_);
    // The mesh kind varies fastest: index i holds kind i % kKinds at detail level i / kKinds, so
    // index kKinds + 2 is kind 2 at level 1. DrawBatch computes the same index from a batch, and
    // the two formulas must change together.
    for (size_t i = 0; i < meshes_.size(); ++i) {
        constexpr size_t kKinds = static_cast<size_t>(Engine::PrimitiveMesh::Count);
        const Engine::MeshData& data =
            Engine::SharedMesh(static_cast<Engine::PrimitiveMesh>(i % kKinds), static_cast<int>(i / kKinds));
        GpuMesh& m = meshes_[i];
        gl.GenVertexArrays(1, &m.vao);
        gl.BindVertexArray(m.vao);
        gl.GenBuffers(1, &m.vertices);
        gl.BindBuffer(GL_ARRAY_BUFFER, m.vertices);
        gl.BufferData(GL_ARRAY_BUFFER,
                      static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Engine::MeshVertex)),
                      data.vertices.data(), GL_STATIC_DRAW);
        constexpr auto stride = static_cast<GLsizei>(sizeof(Engine::MeshVertex));
        // Locations 0 to 2 match the layout numbers in kLitVertex and step once per vertex. The
        // buffer bound at the moment of each VertexAttribPointer call is the one the vertex array
        // remembers.
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(offsetof(Engine::MeshVertex, position)));
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(offsetof(Engine::MeshVertex, normal)));
        gl.EnableVertexAttribArray(2);
        gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(offsetof(Engine::MeshVertex, uv)));
        gl.GenBuffers(1, &m.indices);
        // The index buffer binding is stored in the bound vertex array, so it has to happen while
        // m.vao is bound; drawing then needs no index buffer call.
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                      static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)), data.indices.data(),
                      GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // Locations 3 to 6 hold the three matrix rows and the colour, and a divisor of 1 makes
        // them step once per instance. Only this lasting state is set here; the pointers depend on
        // where a batch begins, so DrawBatch sets them.
        for (GLuint a = 3; a <= 6; ++a) {
            gl.EnableVertexAttribArray(a);
            gl.VertexAttribDivisor(a, 1);
        }
    }
    gl.GenVertexArrays(1, &quadVao_);
    gl.BindVertexArray(quadVao_);
    gl.GenBuffers(1, &quadBuffer_);
    gl.BindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    constexpr auto qstride = static_cast<GLsizei>(sizeof(Engine::QuadVertex));
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, qstride,
                           reinterpret_cast<void*>(offsetof(Engine::QuadVertex, position)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, qstride,
                           reinterpret_cast<void*>(offsetof(Engine::QuadVertex, uv)));
    gl.EnableVertexAttribArray(2);
    // The colour is four bytes, normalised so that 255 reaches the shader as 1.0.
    gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, qstride,
                           reinterpret_cast<void*>(offsetof(Engine::QuadVertex, color)));
    // Stays without attributes, as the sky shader makes its corners from gl_VertexID.
    gl.GenVertexArrays(1, &skyVao_);
    InitImpostors();
    // Unbinds the last vertex array, so that a later index buffer binding cannot change it by
    // accident.
    gl.BindVertexArray(0);
    gl.GenTextures(1, &atlasTexture_);
    ready_ = true;
    return true;
}

// Prepares the picture quads and the atlas they sample, which is also a render target. Corners run
// from -0.5 to 0.5, so the shader gets the texture fraction as corner + 0.5 and iCentre.w is the
// full side of the quad.
void GlRenderer::InitImpostors() {
    // The quad's corners (two triangles), then the per-figure attributes from the instance buffer.
    static const float kCorners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    static const uint16_t kTriangles[6] = {0, 1, 2, 0, 2, 3};
    gl.GenVertexArrays(1, &impostorVao_);
    gl.BindVertexArray(impostorVao_);
    gl.GenBuffers(1, &impostorCorners_);
    gl.BindBuffer(GL_ARRAY_BUFFER, impostorCorners_);
    gl.BufferData(GL_ARRAY_BUFFER, sizeof kCorners, kCorners, GL_STATIC_DRAW);
    gl.GenBuffers(1, &impostorIndices_);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, impostorIndices_);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof kTriangles, kTriangles, GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl.GenBuffers(1, &impostorBuffer_);
    gl.BindBuffer(GL_ARRAY_BUFFER, impostorBuffer_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Engine::ImpostorInstance));
    // These pointers are set once, unlike those of the mesh batches, because DrawImpostors draws
    // its buffer from the first figure on. Refilling the buffer under the same name keeps them
    // valid.
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(offsetof(Engine::ImpostorInstance, centre)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(offsetof(Engine::ImpostorInstance, uv)));
    gl.EnableVertexAttribArray(3);
    gl.VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           reinterpret_cast<void*>(offsetof(Engine::ImpostorInstance, color)));
    for (GLuint a = 1; a <= 3; ++a)
        gl.VertexAttribDivisor(a, 1);
    gl.GenBuffers(1, &bakeBuffer_);
    gl.GenTextures(1, &impostorTexture_);
    gl.BindTexture(GL_TEXTURE_2D, impostorTexture_);
    // The null pointer reserves the storage without filling it; ClearImpostors below gives it its
    // first contents.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Engine::kImpostorAtlasSize, Engine::kImpostorAtlasSize, 0,
                  GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Three smaller levels only (cells of 32, 16 and 8 pixels), for the farther figures: below
    // that a cell's neighbours bleed into it.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 3);
    // Creates the smaller levels now, so the texture is complete for its mipmap filter even before
    // the first picture is baked.
    gl.GenerateMipmap(GL_TEXTURE_2D);
    gl.GenFramebuffers(1, &impostorFramebuffer_);
    gl.GenRenderbuffers(1, &impostorDepth_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, impostorDepth_);
    // The depth buffer must match the atlas in size, because each picture is depth-tested inside
    // its own cell.
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, Engine::kImpostorAtlasSize,
                           Engine::kImpostorAtlasSize);
    gl.BindFramebuffer(GL_FRAMEBUFFER, impostorFramebuffer_);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, impostorTexture_, 0);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, impostorDepth_);
    // An incomplete framebuffer is logged but does not make Init fail: the rest of the scene can
    // still be drawn.
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Platform::Log::Error(
            "renderer: the impostor atlas framebuffer is incomplete; far crowds will be empty");
    ClearImpostors();
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The whole atlas transparent and its depth far: each picture is drawn into a cell nothing has
// drawn into since, so no cell needs a clear of its own.
void GlRenderer::ClearImpostors() {
    gl.BindFramebuffer(GL_FRAMEBUFFER, impostorFramebuffer_);
    gl.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // A clear obeys the depth mask, so with depth writes off the old depths would stay and could
    // hide parts of new pictures.
    gl.DepthMask(GL_TRUE);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Frees what Init and EnsureTarget made, and needs the context still current. It does nothing
// before a completed Init or on a second call. Names that are still 0, such as those of a target
// never created, are ignored by the GL delete calls.
void GlRenderer::Shutdown() {
    if (!ready_) return;
    for (GpuMesh& m : meshes_) {
        gl.DeleteVertexArrays(1, &m.vao);
        gl.DeleteBuffers(1, &m.vertices);
        gl.DeleteBuffers(1, &m.indices);
    }
    gl.DeleteBuffers(1, &instanceBuffer_);
    gl.DeleteBuffers(1, &quadBuffer_);
    gl.DeleteVertexArrays(1, &quadVao_);
    gl.DeleteVertexArrays(1, &skyVao_);
    gl.DeleteTextures(1, &atlasTexture_);
    gl.DeleteFramebuffers(1, &framebuffer_);
    gl.DeleteRenderbuffers(1, &colorBuffer_);
    gl.DeleteRenderbuffers(1, &depthBuffer_);
    gl.DeleteProgram(lit_.id);
    gl.DeleteProgram(litTextured_.id);
    gl.DeleteProgram(litDithered_.id);
    gl.DeleteProgram(litTexturedDithered_.id);
    gl.DeleteProgram(impostor_.id);
    gl.DeleteVertexArrays(1, &impostorVao_);
    gl.DeleteBuffers(1, &impostorCorners_);
    gl.DeleteBuffers(1, &impostorIndices_);
    gl.DeleteBuffers(1, &impostorBuffer_);
    gl.DeleteBuffers(1, &bakeBuffer_);
    gl.DeleteTextures(1, &impostorTexture_);
    gl.DeleteFramebuffers(1, &impostorFramebuffer_);
    gl.DeleteRenderbuffers(1, &impostorDepth_);
    gl.DeleteProgram(quad_.id);
    gl.DeleteProgram(sky_.id);
    // With framebuffer_ at 0 Present and ReadPixels return early, and EnsureTarget would generate
    // new names instead of using deleted ones.
    framebuffer_ = colorBuffer_ = depthBuffer_ = 0;
    targetWidth_ = targetHeight_ = 0;
    ready_ = false;
}

// Makes the offscreen target fit the wanted size. The GL names are generated once; a change of
// size, say from 1280x720 to 1920x1080, only gives the two renderbuffers new storage, and an
// unchanged size returns at once.
void GlRenderer::EnsureTarget(int width, int height) {
    if (framebuffer_ != 0 && width == targetWidth_ && height == targetHeight_) return;
    if (framebuffer_ == 0) {
        gl.GenFramebuffers(1, &framebuffer_);
        gl.GenRenderbuffers(1, &colorBuffer_);
        gl.GenRenderbuffers(1, &depthBuffer_);
    }
    gl.BindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.BindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Platform::Log::Error(
            "renderer: the {}x{} offscreen framebuffer is incomplete; try a smaller --window", width, height);
    }
    // The size is kept even when the framebuffer is incomplete, so the error is logged once per
    // size and not on every frame.
    targetWidth_ = width;
    targetHeight_ = height;
}

// Binds the atlas to unit 0 before the early return, because the passes that follow rely on that
// binding even when nothing has to be uploaded. Both address and version are compared, since
// another world's atlas may carry the same version number.
void GlRenderer::UploadAtlas(const Engine::TextureAtlas& atlas) {
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, atlasTexture_);
    if (atlasUploaded_ == &atlas && atlasVersion_ == atlas.version()) return;
    const Engine::Image& img = atlas.image();
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width(), img.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  img.data());
    // The smaller levels still hold the old picture after an upload, so they are built again from
    // the new one.
    gl.GenerateMipmap(GL_TEXTURE_2D);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    atlasUploaded_ = &atlas;
    atlasVersion_ = atlas.version();
}

// Skips the switch when the program is already in use. This works only while currentProgram_ tells
// the truth: code that calls gl.UseProgram directly has to store the new id or reset the field to
// 0.
void GlRenderer::UseLit(const Program& p) {
    if (currentProgram_ == p.id) return;
    gl.UseProgram(p.id);
    currentProgram_ = p.id;
}

// Draws one mesh kind with one material for a run of instances. Passing 0 for instances means the
// frame's own instanceBuffer_; BakeImpostors passes bakeBuffer_. The caller must have filled the
// buffer and set the lit uniforms.
void GlRenderer::DrawBatch(const Engine::MeshBatch& batch, GLuint instances) {
    const GpuMesh& m = meshes_[batch.lod * static_cast<size_t>(Engine::PrimitiveMesh::Count) +
                               static_cast<size_t>(batch.mesh)];
    gl.BindVertexArray(m.vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, instances != 0 ? instances : instanceBuffer_);
    // ES 3.0 has no base instance: point the instance attributes at the batch's first instance.
    constexpr auto stride = static_cast<GLsizei>(sizeof(Engine::MeshInstance));
    // The batch's start in bytes: a batch whose first is 10 begins 10 * sizeof(MeshInstance) into
    // the buffer, and each field's offset is added to that.
    const size_t base = static_cast<size_t>(batch.first) * sizeof(Engine::MeshInstance);
    gl.VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(base + offsetof(Engine::MeshInstance, row0)));
    gl.VertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(base + offsetof(Engine::MeshInstance, row1)));
    gl.VertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(base + offsetof(Engine::MeshInstance, row2)));
    gl.VertexAttribPointer(6, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           reinterpret_cast<void*>(base + offsetof(Engine::MeshInstance, color)));
    const Engine::Material& mat = *batch.material;
    const bool textured = mat.texture.valid();
    // Texture and dithering choose one of four programs, so plain batches do not pay for a texture
    // lookup or a discard.
    const Program& p =
        batch.dithered ? (textured ? litTexturedDithered_ : litDithered_) : (textured ? litTextured_ : lit_);
    UseLit(p);
    // A uniform keeps its value in the program from draw to draw, so lit and the atlas rectangle
    // are set for each batch; otherwise it would take over those of the batch before.
    gl.Uniform1i(p.lit, mat.lit ? 1 : 0);
    if (textured) gl.Uniform4fv(p.uvRect, 1, glm::value_ptr(mat.texture.uv));
    gl.DrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr,
                             static_cast<GLsizei>(batch.count));
    ++drawCalls_;
    instancesDrawn_ += batch.count;
}

// Replaces the whole contents of quadBuffer_. A frame does this for the world's quads and again
// for the UI, and draws already issued keep the data they were given.
void GlRenderer::UploadQuads(const std::vector<Engine::QuadVertex>& vertices) {
    gl.BindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Engine::QuadVertex)),
                  vertices.data(), GL_STREAM_DRAW);
}

// Draws a range of what UploadQuads last stored, so the upload must come first. Both first and
// count are in vertices, three to a triangle.
void GlRenderer::DrawQuads(const std::vector<Engine::QuadVertex>&, uint32_t first, uint32_t count) {
    gl.BindVertexArray(quadVao_);
    gl.DrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
    ++drawCalls_;
}

// Collects the world into frame_, then draws it into the offscreen target, which Present or
// ReadPixels takes from there. A size of 0 or less returns before anything changes, so the
// counters and times keep the values of the last drawn frame.
void GlRenderer::Render(Engine::World& world, int width, int height) {
    if (!ready_ || width <= 0 || height <= 0) return;
    drawCalls_ = 0;
    instancesDrawn_ = 0;
    const auto begun = std::chrono::steady_clock::now();
    builder_.Build(world, width, height, frame_);
    const auto collected = std::chrono::steady_clock::now();
    collectSeconds_ = std::chrono::duration<double>(collected - begun).count();
    EnsureTarget(width, height);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.Viewport(0, 0, width, height);
    // Without a camera the target is cleared to black and only the UI is drawn over it.
    const glm::vec4 clear = frame_.hasCamera ? frame_.clearColor : glm::vec4(0, 0, 0, 1);
    gl.ClearColor(clear.x, clear.y, clear.z, 1.0f);
    gl.DepthMask(GL_TRUE);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Engine::RenderAssets& assets = world.Get<Engine::RenderAssets>();
    // The UI's triangles first: laying out glyphs may paint new ones into the atlas.
    uiVertices_.clear();
    if (auto* registry = world.TryGet<Engine::RenderRegistry>()) {
        // The armies' counts are part of the world's picture: drawn before every canvas, so a
        // popup, a panel or the loading screen over the fight covers them as it covers the units.
        armyCounts_.Clear();
        AddArmyCounts(armyCounts_);
        Engine::AppendUiTriangles(armyCounts_, &assets, uiVertices_);
        Engine::AppendUiTriangles(registry->ui(), &assets, uiVertices_);
        // Emptied once its entries are triangles; if it were not, the next frame would draw them a
        // second time.
        registry->ui().Clear();
    }
    UploadAtlas(assets.atlas());

    if (frame_.hasCamera) {
        if (frame_.impostorsReset) ClearImpostors();
        if (!frame_.bakes.empty()) {
            BakeImpostors();
            // The bake leaves its own framebuffer bound, and the impostor texture on unit 0.
            // Without these calls the scene would be drawn into the impostor atlas, and textured
            // meshes would sample the wrong picture.
            gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
            gl.ActiveTexture(GL_TEXTURE0);
            gl.BindTexture(GL_TEXTURE_2D, atlasTexture_);
        }
        const glm::ivec4 vp = frame_.viewport;
        gl.Viewport(vp.x, vp.y, vp.z, vp.w);
        // The order matters: the sky fills what the opaque meshes and the impostors left free, and
        // the transparent pass blends over colours that must already be there.
        DrawOpaque();
        DrawImpostors();
        if (frame_.clear == Engine::CameraClear::Sky) DrawSky();
        DrawTransparent();
    }
    DrawUi(width, height);
    gl.BindVertexArray(0);
    gl.DepthMask(GL_TRUE);
    // Measured from the end of collecting on the processor's clock. GL may still be working on the
    // commands then, so this is the cost of issuing them and not of the finished picture.
    drawSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - collected).count();
}

// The count of each side's far figures (their bars and labels not drawn) over them: a plate in
// the side's colour with the number.
void GlRenderer::AddArmyCounts(Engine::UiDrawList& ui) const {
    for (const Engine::ArmyCount& a : frame_.armies) {
        const std::string text = std::to_string(a.count);
        // The border grows with the plate: 2 pixels at a height of 30, which leaves 26 inside, and
        // 4 pixels at 60.
        const float border = 2.0f * a.size.y / 30.0f;
        const glm::vec2 inner = a.size - 2.0f * border;
        // AddRect takes a corner and a size, so half the size is subtracted to centre the plate on
        // a.screen. The dark plate goes first and shows only as a rim around the coloured one.
        ui.AddRect({a.screen - a.size * 0.5f, a.size}, {0.1f, 0.1f, 0.12f, 0.85f});
        ui.AddRect({a.screen - inner * 0.5f, inner}, glm::vec4(glm::vec3(a.color) * 0.8f, 1.0f));
        ui.AddText(a.screen, text, a.textSize, {1.0f, 1.0f, 1.0f, 1.0f});
    }
}

void GlRenderer::DrawOpaque() {
    // Sets the full state instead of assuming it, because the UI pass of the previous frame ends
    // with the depth test off and blending on.
    gl.Enable(GL_DEPTH_TEST);
    // LEQUAL and not LESS: the sky is drawn later at exactly depth 1 and has to pass against the
    // cleared value of 1.
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_TRUE);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.FrontFace(GL_CW);
    gl.Disable(GL_BLEND);
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Uploads the instances of the whole frame once. Each batch then picks its range, including
    // the mesh batches of the transparent pass.
    gl.BufferData(GL_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(frame_.instances.size() * sizeof(Engine::MeshInstance)),
                  frame_.instances.data(), GL_STREAM_DRAW);
    SetLitUniforms(frame_.viewProjection, frame_.lightDirection);
    // SetLitUniforms has just switched programs without UseLit knowing. 0 matches no program, so
    // the first batch binds its own.
    currentProgram_ = 0;
    for (const Engine::MeshBatch& b : frame_.opaque)
        DrawBatch(b);
}

// Uniforms belong to a program, so each of the four variants needs its own copy. Matrix and light
// direction are parameters because each bake has its own; light colour and ambient come from the
// frame in both cases. The last variant is left in use.
void GlRenderer::SetLitUniforms(const glm::mat4& viewProjection, const glm::vec3& lightDirection) {
    for (const Program* p : {&lit_, &litTextured_, &litDithered_, &litTexturedDithered_}) {
        gl.UseProgram(p->id);
        gl.UniformMatrix4fv(p->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        gl.Uniform3fv(p->lightDir, 1, glm::value_ptr(lightDirection));
        gl.Uniform3fv(p->lightColor, 1, glm::value_ptr(frame_.lightColor));
        gl.Uniform3fv(p->ambient, 1, glm::value_ptr(frame_.ambient));
        gl.Uniform1i(p->atlas, 0);
    }
}

// The new pictures of the frame, each into its cell of the impostor atlas, then the atlas's
// smaller levels again (the pictures are drawn a few tens of pixels tall).
void GlRenderer::BakeImpostors() {
    gl.BindFramebuffer(GL_FRAMEBUFFER, impostorFramebuffer_);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_TRUE);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.FrontFace(GL_CW);
    gl.Disable(GL_BLEND);
    gl.BindBuffer(GL_ARRAY_BUFFER, bakeBuffer_);
    gl.BufferData(GL_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(frame_.bakeInstances.size() * sizeof(Engine::MeshInstance)),
                  frame_.bakeInstances.data(), GL_STREAM_DRAW);
    for (const Engine::ImpostorBake& bake : frame_.bakes) {
        // The viewport maps the whole view of this bake onto its cell, given as x, y, width and
        // height in atlas pixels.
        gl.Viewport(bake.cell.x, bake.cell.y, bake.cell.z, bake.cell.w);
        SetLitUniforms(bake.viewProjection, bake.lightDirection);
        currentProgram_ = 0;
        // firstBatch and batchCount name a run in bakeBatches: 4 and 3 draw the batches 4, 5 and
        // 6.
        for (uint32_t i = 0; i < bake.batchCount; ++i)
            DrawBatch(frame_.bakeBatches[bake.firstBatch + i], bakeBuffer_);
    }
    // Binds on the active unit, which is unit 0 at this point, so the texture atlas loses its
    // place there until Render binds it again.
    gl.BindTexture(GL_TEXTURE_2D, impostorTexture_);
    gl.GenerateMipmap(GL_TEXTURE_2D);
    // The frame's own lighting again for the opaque pass.
    SetLitUniforms(frame_.viewProjection, frame_.lightDirection);
}

// Draws all far figures in one instanced call. It relies on DrawOpaque having left the depth test
// and depth writes on and blending off, so that figures and meshes hide each other pixel by pixel
// without sorting.
void GlRenderer::DrawImpostors() {
    if (frame_.impostors.empty()) return;
    gl.Disable(GL_CULL_FACE);
    gl.BindBuffer(GL_ARRAY_BUFFER, impostorBuffer_);
    gl.BufferData(GL_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(frame_.impostors.size() * sizeof(Engine::ImpostorInstance)),
                  frame_.impostors.data(), GL_STREAM_DRAW);
    gl.UseProgram(impostor_.id);
    currentProgram_ = impostor_.id;
    gl.UniformMatrix4fv(impostor_.viewProjection, 1, GL_FALSE, glm::value_ptr(frame_.viewProjection));
    gl.Uniform3fv(impostor_.right, 1, glm::value_ptr(frame_.cameraRight));
    gl.Uniform3fv(impostor_.up, 1, glm::value_ptr(frame_.cameraUp));
    // The pictures go on unit 1, so the texture atlas stays on unit 0 for the passes after this
    // one.
    gl.Uniform1i(impostor_.atlas, 1);
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, impostorTexture_);
    // Later BindTexture calls act on the active unit and expect unit 0.
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindVertexArray(impostorVao_);
    gl.DrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr,
                             static_cast<GLsizei>(frame_.impostors.size()));
    ++drawCalls_;
    instancesDrawn_ += frame_.impostors.size();
}

// The sky after the opaque pass, at the far plane: only the pixels nothing covered are shaded.
void GlRenderer::DrawSky() {
    gl.DepthMask(GL_FALSE);
    // The sky triangle runs counter-clockwise on screen, which counts as a back face here, so
    // culling would remove it.
    gl.Disable(GL_CULL_FACE);
    gl.UseProgram(sky_.id);
    currentProgram_ = sky_.id;
    gl.Uniform4fv(sky_.top, 1, glm::value_ptr(frame_.sky.top));
    gl.Uniform4fv(sky_.bottom, 1, glm::value_ptr(frame_.sky.bottom));
    gl.BindVertexArray(skyVao_);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
}

// Transparent pass: tested against the opaque depth, not written, blended in sorted order.
void GlRenderer::DrawTransparent() {
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    // Alpha has its own factors so that the target stays opaque: alpha 0.5 over 1 gives 0.5 + 0.5
    // = 1, while the colour factors would give 0.25 + 0.5 = 0.75.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // One upload serves all quad steps. Quads and mesh batches alternate in the sorted order, and
    // each quad step draws only its own range.
    UploadQuads(frame_.worldVertices);
    for (const Engine::TransparentStep& step : frame_.transparent) {
        if (step.kind == Engine::TransparentStep::Kind::Quads) {
            // Set again for each quad step, since a mesh batch in between may have switched
            // programs. Storing the id keeps UseLit right for the next batch.
            currentProgram_ = quad_.id;
            gl.UseProgram(quad_.id);
            gl.UniformMatrix4fv(quad_.matrix, 1, GL_FALSE, glm::value_ptr(frame_.viewProjection));
            gl.Uniform1i(quad_.atlas, 0);
            DrawQuads(frame_.worldVertices, step.first, step.count);
        } else {
            // For a mesh step first is an index into transparentBatches, not a vertex. Its
            // instances lie in instanceBuffer_, which DrawOpaque filled, so that pass must have
            // run.
            DrawBatch(frame_.transparentBatches[step.first]);
        }
    }
}

// UI pass: screen pixels, origin at the bottom-left, over everything; exact polygons from the UI
// draw list (engine/render/ui_mesh.h).
void GlRenderer::DrawUi(int width, int height) {
    // The camera's viewport may cover only a part of the target, while the UI is laid out over all
    // of it.
    gl.Viewport(0, 0, width, height);
    if (uiVertices_.empty()) return;
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    UploadQuads(uiVertices_);
    gl.UseProgram(quad_.id);
    currentProgram_ = quad_.id;
    // Maps pixel (0, 0) to the lower left corner of clip space and (width, height) to the upper
    // right one.
    const glm::mat4 ortho =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    gl.UniformMatrix4fv(quad_.matrix, 1, GL_FALSE, glm::value_ptr(ortho));
    gl.Uniform1i(quad_.atlas, 0);
    DrawQuads(uiVertices_, 0, static_cast<uint32_t>(uiVertices_.size()));
}

// Copies the offscreen picture to the window's framebuffer; swapping the buffers is left to the
// caller. Equal sizes are copied pixel for pixel, while 1280x720 shown in a 1920x1080 window is
// stretched with linear filtering.
void GlRenderer::Present(int windowWidth, int windowHeight) {
    if (!ready_ || framebuffer_ == 0) return;
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const bool same = windowWidth == targetWidth_ && windowHeight == targetHeight_;
    gl.BlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, windowWidth, windowHeight,
                       GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reads the offscreen target and not the window, so it works without Present and gives the size
// last rendered. The call waits until GL has finished drawing. Before the first Render it returns
// an empty image.
Engine::Image GlRenderer::ReadPixels() {
    if (!ready_ || framebuffer_ == 0) return {};
    Engine::Image image(targetWidth_, targetHeight_);
    std::vector<uint8_t> rows(static_cast<size_t>(targetWidth_) * targetHeight_ * 4);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, targetWidth_, targetHeight_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL's row 0 is the bottom one; images keep the top row first.
    const size_t stride = static_cast<size_t>(targetWidth_) * 4;
    // At a height of 720, image row 0 is copied from GL row 719 and image row 719 from GL row 0.
    for (int y = 0; y < targetHeight_; ++y) {
        std::copy_n(rows.data() + static_cast<size_t>(targetHeight_ - 1 - y) * stride, stride,
                    image.data() + y * stride);
    }
    return image;
}

}  // namespace Kestrune::Player
