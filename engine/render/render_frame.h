// What one frame draws, collected from the RenderRegistry without any GL: instanced batches for
// the opaque pass (one per distinct mesh + material), the transparent pass in draw order (sprites,
// world text, particles, trails and transparent meshes, by sorting order, then far to near) and
// the UI pass in screen pixels. The GL renderer only uploads and draws it, so all of the choosing
// and ordering is tested headless.
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace Kestrune::Engine {

class World;
class RenderAssets;
class RenderRegistry;

// One instance of a mesh: the rows of its 3 x 4 object-to-world matrix and its colour (the
// material's colour times the renderer's, RGBA8).
struct MeshInstance {
    glm::vec4 row0, row1, row2;
    uint32_t color;
};

struct MeshBatch {
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    uint8_t lod = 0;  // level of detail of the mesh (see kMeshLods)
    const Material* material = nullptr;
    uint32_t first = 0;  // into RenderFrame::instances
    uint32_t count = 0;
};

// A textured, coloured vertex of the quad passes (triangle lists, six vertices per quad).
struct QuadVertex {
    glm::vec3 position;  // world units, or screen pixels in the UI pass (z = 0)
    glm::vec2 uv;
    uint32_t color;  // RGBA8
};

struct TransparentStep {
    enum class Kind { Quads, Mesh };
    Kind kind = Kind::Quads;
    uint32_t first = 0;  // Quads: first vertex of worldVertices; Mesh: index into transparentBatches
    uint32_t count = 0;  // Quads: vertices
};

struct RenderFrame {
    int screenWidth = 0, screenHeight = 0;
    bool hasCamera = false;
    glm::mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::ivec4 viewport{0};
    CameraClear clear = CameraClear::SolidColor;
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    SkyGradient sky;
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};  // where the light travels
    glm::vec3 lightColor{0.0f};
    glm::vec3 ambient{1.0f};

    std::vector<MeshInstance> instances;  // opaque batches first, then the transparent ones
    std::vector<MeshBatch> opaque;
    std::vector<MeshBatch> transparentBatches;
    std::vector<QuadVertex> worldVertices;
    std::vector<TransparentStep> transparent;
    std::vector<QuadVertex> uiVertices;
    size_t culled = 0;  // opaque renderers outside the view, not drawn

    // Draw calls the frame needs: the sky, one per batch and quad run, and the UI.
    size_t DrawCalls() const;
};

// Collects frames; keeps its scratch memory between frames so a steady scene allocates nothing.
class RenderFrameBuilder {
public:
    // Opaque meshes whose bounding sphere covers fewer pixels than these radii are drawn with the
    // coarse (level 1) and the coarsest (level 2) mesh; defaults 20 and 14 pixels.
    float coarseBelowPixels = 20.0f;
    float coarsestBelowPixels = 14.0f;

    // Fills `out` for a screen of that size from the world's registry and assets.
    void Build(World& world, int screenWidth, int screenHeight, RenderFrame& out);

private:
    struct Item {
        int sortingOrder;
        float depth;
        uint8_t kind;
        uint32_t index;
    };
    void BuildOpaque(World& world, RenderFrame& out);
    void BuildTransparent(World& world, RenderAssets* assets, RenderFrame& out);
    // Fills items_ with what BuildTransparent draws, in drawing order.
    void CollectTransparent(const RenderRegistry& registry, bool withTexts, const glm::vec3& eye);
    void BuildUi(World& world, RenderAssets* assets, RenderFrame& out);

    std::unordered_map<uint64_t, uint32_t> batchOf_;
    std::vector<uint32_t> batchIndex_;
    std::vector<MeshBatch> batches_;
    std::vector<Item> items_;
    std::vector<GlyphQuad> glyphs_;
    std::array<glm::vec4, 6> planes_{};  // view frustum, normalised, inside where dot >= 0
    glm::vec3 cameraRight_{1, 0, 0}, cameraUp_{0, 1, 0}, cameraForward_{0, 0, 1};
};

}  // namespace Kestrune::Engine
