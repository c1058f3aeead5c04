// The OpenGL ES 3.0 renderer: draws a collected RenderFrame into its own RGBA8 + depth framebuffer
// (so a screenshot reads exactly what is shown), then copies it to the window. Passes: lit
// opaque meshes instanced by mesh and material, the sky behind them, transparent sprites / text /
// particles / trails / meshes in sorted order, and the screen-space UI on top.
#pragma once

#include <array>
#include <cstdint>

#include "engine/render/image.h"
#include "engine/render/mesh.h"
#include "engine/render/render_frame.h"
#include "engine/render/ui_draw_list.h"
#include "player/gl_api.h"

namespace Kestrune::Engine {
class World;
class TextureAtlas;
class UiDrawList;
}  // namespace Kestrune::Engine

namespace Kestrune::Player {

class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current GL ES 3.0 context. Loads the functions, compiles the shaders and uploads the
    // meshes; false (with an error line) when something is missing.
    bool Init();
    // Frees the GL objects (the context must still be current).
    void Shutdown();

    // Collects the world's frame and draws it into the offscreen target of width x height pixels.
    void Render(Engine::World& world, int width, int height);
    // Copies the last drawn frame to the window's framebuffer, scaled to its size.
    void Present(int windowWidth, int windowHeight);
    // The last drawn frame, RGBA8, row 0 at the top.
    Engine::Image ReadPixels();

    const Engine::RenderFrame& lastFrame() const { return frame_; }
    // Draw calls issued by the last Render, and the mesh and impostor instances they drew.
    size_t drawCalls() const { return drawCalls_; }
    size_t instancesDrawn() const { return instancesDrawn_; }
    // Seconds the last Render spent collecting the frame, and issuing its GL work (the GL may
    // still be drawing when Render returns: the wait shows in the next call that needs it).
    double collectSeconds() const { return collectSeconds_; }
    double drawSeconds() const { return drawSeconds_; }
    // The frame builder (its crowd settings: levels of detail on or off, the fade bands).
    Engine::RenderFrameBuilder& builder() { return builder_; }

private:
    struct Program {
        GLuint id = 0;
        GLint viewProjection = -1, uvRect = -1, lit = -1, lightDir = -1, lightColor = -1, ambient = -1,
              atlas = -1, top = -1, bottom = -1, matrix = -1, right = -1, up = -1;
    };
    struct GpuMesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
    };
    // header: the #version line and any #defines of the variant
    bool Build(Program& p, const char* vertex, const char* fragment, const char* header);
    void UseLit(const Program& p);
    void EnsureTarget(int width, int height);
    void UploadAtlas(const Engine::TextureAtlas& atlas);
    // instances: the buffer the batch's first instance indexes (0: the frame's instance buffer)
    void DrawBatch(const Engine::MeshBatch& batch, GLuint instances = 0);
    void SetLitUniforms(const glm::mat4& viewProjection, const glm::vec3& lightDirection);
    void InitImpostors();
    void ClearImpostors();
    void BakeImpostors();
    void DrawImpostors();
    void AddArmyCounts(Engine::UiDrawList& ui) const;
    void DrawQuads(const std::vector<Engine::QuadVertex>& vertices, uint32_t first, uint32_t count);
    void UploadQuads(const std::vector<Engine::QuadVertex>& vertices);
    // The passes of Render, in order.
    void DrawOpaque();
    void DrawSky();
    void DrawTransparent();
    void DrawUi(int width, int height);

    bool ready_ = false;
    Program lit_, litTextured_, litDithered_, litTexturedDithered_, impostor_, quad_, sky_;
    GLuint currentProgram_ = 0;
    std::array<GpuMesh, static_cast<size_t>(Engine::PrimitiveMesh::Count) * Engine::kMeshLods> meshes_{};
    GLuint instanceBuffer_ = 0, quadVao_ = 0, quadBuffer_ = 0, skyVao_ = 0;
    GLuint atlasTexture_ = 0;
    GLuint impostorVao_ = 0, impostorCorners_ = 0, impostorIndices_ = 0, impostorBuffer_ = 0, bakeBuffer_ = 0;
    GLuint impostorTexture_ = 0, impostorFramebuffer_ = 0, impostorDepth_ = 0;
    uint32_t atlasVersion_ = 0;
    const Engine::TextureAtlas* atlasUploaded_ = nullptr;
    GLuint framebuffer_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    Engine::RenderFrameBuilder builder_;
    Engine::RenderFrame frame_;
    std::vector<Engine::QuadVertex> uiVertices_;  // the UI pass's triangles
    Engine::UiDrawList armyCounts_;               // the frame's army counts, under the UI
    size_t drawCalls_ = 0;
    size_t instancesDrawn_ = 0;
    double collectSeconds_ = 0.0, drawSeconds_ = 0.0;
};

}  // namespace Kestrune::Player
