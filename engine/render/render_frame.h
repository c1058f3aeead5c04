// What one frame draws, collected from the RenderRegistry without any GL: instanced batches for
// the opaque pass (one per distinct mesh + material), the transparent pass in draw order (sprites,
// world text, particles, trails and transparent meshes, by sorting order, then far to near) and
// the UI pass in screen pixels. The GL renderer only uploads and draws it, so all of the choosing
// and ordering is tested headless.
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/label_layout.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_registry.h"

namespace Kestrune::Engine {

class World;
class RenderAssets;
class RenderRegistry;
class WorldText;

// One instance of a mesh: the rows of its 3 x 4 object-to-world matrix and its colour (the
// material's colour times the renderer's, RGBA8).
struct MeshInstance {
    glm::vec4 row0, row1, row2;
    uint32_t color;
};

struct MeshBatch {
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    uint8_t lod = 0;  // level of detail of the mesh (see kMeshLods)
    // Crowd parts fading in or out: each instance's colour alpha is its coverage (0..255), drawn
    // as a screen-door pattern, so a fading figure needs no sorting and no blending.
    bool dithered = false;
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

// A far crowd figure drawn as its picture: a quad facing the camera, centred on `centre`.
struct ImpostorInstance {
    glm::vec4 centre;  // xyz world; w: the quad's side, world units
    glm::vec4 uv;      // the picture's cell in the impostor atlas: u0, v0 (bottom-left), u1, v1
    uint32_t color;    // RGB white; A: coverage 0..255, the complement of the parts' dithering
};

// A picture rendered into the impostor atlas before the frame's impostors are drawn: the figure's
// parts (bakeBatches from firstBatch) seen along the frame camera's pitch through an orthographic
// view into one cell.
struct ImpostorBake {
    glm::ivec4 cell{0};  // atlas pixels: x, y (bottom-left), width, height
    glm::mat4 viewProjection{1.0f};
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};  // the frame's light, turned with the view
    uint32_t firstBatch = 0, batchCount = 0;
};

// A side's far figures, whose health bars and labels are not drawn: their count over the crowd.
// The plate is placed over its army's figures on screen, inside the view, and never over the
// other side's plate (side 0's below, side 1's above); labels that give way leave it free.
struct ArmyCount {
    int side = 0;
    int count = 0;
    glm::vec2 screen{0.0f};  // pixels, origin bottom-left: the plate's centre
    glm::vec2 size{0.0f};    // pixels: the plate's whole size, its border included
    float textSize = 20.0f;  // pixels: the number's height
    glm::vec4 color{1.0f};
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
    size_t culled = 0;  // opaque renderers outside the view (or of crowd figures outside it), not drawn

    // Crowds (engine/render/crowd_lod.h): far figures as pictures, the pictures to render first,
    // and the sides' counts of figures drawn without their bars.
    std::vector<ImpostorInstance> impostors;
    std::vector<ImpostorBake> bakes;
    std::vector<MeshBatch> bakeBatches;  // instances in bakeInstances
    std::vector<MeshInstance> bakeInstances;
    std::vector<ArmyCount> armies;
    bool impostorsReset = false;  // the atlas's pictures are stale (the camera's pitch moved): clear it first
    glm::vec3 cameraRight{1.0f, 0.0f, 0.0f}, cameraUp{0.0f, 1.0f, 0.0f};
    size_t crowdFigures[3] = {0, 0, 0};  // visible figures at each level (full, coarse, picture)

    // Draw calls the frame needs: the sky, one per batch, quad run and impostor pass (the UI's
    // own mesh is not counted here).
    size_t DrawCalls() const;
};

// Pixels of the impostor atlas's side and of one cell's side: pictures are drawn at most about
// 57 pixels across (1.3 times pictureFade's top), so a cell of 64 is never magnified much.
inline constexpr int kImpostorAtlasSize = 2048;
inline constexpr int kImpostorCellSize = 64;

// Collects frames; keeps its scratch memory between frames so a steady scene allocates nothing.
class RenderFrameBuilder {
public:
    // Opaque meshes whose bounding sphere covers fewer pixels than these radii are drawn with the
    // coarse (level 1) and the coarsest (level 2) mesh; defaults 20 and 14 pixels.
    float coarseBelowPixels = 20.0f;
    float coarsestBelowPixels = 14.0f;
    // Crowd figures by their height on screen, pixels: every part above minorFade[1]; the minor
    // parts, the bars and the labels gone below minorFade[0] (dithered between); the parts
    // giving way to the picture between pictureFade[1] and pictureFade[0].
    // The defaults keep the near half of the battle view (figures above about 95 pixels) whole.
    // minorFade is for a view 960 pixels high and grows with a taller one.
    glm::vec2 minorFade{60.0f, 90.0f};
    glm::vec2 pictureFade{32.0f, 44.0f};
    // Figures at most drawn whole, and drawn as parts at all, per frame (the bands above move up
    // in a crowd denser than that); 0: no limit. Defaults 400 and 1500.
    int fullBudget = 400;
    int partsBudget = 1500;
    // false: every crowd figure at full detail, as if it had no CrowdLod (the reference picture).
    bool crowdLevels = true;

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
    // Each text's size on screen (textSize_, its size times the fit; 0: not drawn) from its limits,
    // its width and the labels it would cover.
    void LayoutTexts(const RenderRegistry& registry, Font& font, const RenderFrame& out);
    // Crowds (crowd_frame.cpp): each figure's level and fades, its picture, the armies' counts.
    struct CrowdState {
        uint8_t visible = 0;
        uint8_t minor = 255;  // coverage of the minor parts (and, at 255 only, the bars and labels)
        uint8_t parts = 255;  // coverage of the major parts
    };
    void BuildCrowds(const RenderRegistry& registry, float pixelsPerUnit, RenderFrame& out);
    void PlaceArmyCounts(RenderFrame& out) const;
    // The atlas cell of a figure's picture in the pose bucket, baking it first when it is new;
    // -1 when the atlas is full.
    int ImpostorCell(const CrowdLod& figure, int bucket, float pitch, const glm::vec3& light,
                     RenderFrame& out);
    void Bake(const CrowdLod& figure, int bucket, int cell, float pitch, const glm::vec3& light,
              RenderFrame& out);
    // A figure's state this frame (null: a figure the frame has not seen, drawn whole).
    const CrowdState* CrowdStateOf(const CrowdLod& figure) const;
    // A crowd part's coverage this frame (0: not drawn).
    uint8_t CrowdCoverage(CrowdRole role, const CrowdLod& figure) const;
    // Moves the fade bands up when more visible figures than the budgets would be whole or parts.
    void FitBands(size_t visibleCount, glm::vec2& minorBand, glm::vec2& pictureBand);

    std::unordered_map<uint64_t, uint32_t> batchOf_;
    std::vector<uint32_t> batchIndex_;
    std::vector<MeshBatch> batches_;
    std::vector<Item> items_;
    std::vector<GlyphQuad> glyphs_;
    LabelLayout labels_;
    std::vector<LabelBox> labelBoxes_;  // scratch: by the text's place in the registry
    std::vector<uint8_t> labelDrawn_;   // scratch
    // The text drawn for a registry text: its own, or its words a line when it was narrowed.
    std::string_view TextOf(uint32_t index, const WorldText& t) const;
    std::unordered_map<uint32_t, std::string> wrapped_;  // by the text's place in the registry
    std::vector<float> textSize_;                        // by the text's place in the registry
    std::array<glm::vec4, 6> planes_{};                  // view frustum, normalised, inside where dot >= 0
    glm::vec3 cameraRight_{1, 0, 0}, cameraUp_{0, 1, 0}, cameraForward_{0, 0, 1};
    std::vector<CrowdState> crowdState_;  // by the figure's place in the registry
    std::vector<float> figurePixels_;     // scratch: each figure's height on screen, -1 outside the view
    std::vector<float> sortedPixels_;     // scratch: the visible ones', partly sorted
    // (kind id, look signature) -> the cell of its first pose
    std::unordered_map<uint64_t, int> impostorCells_;
    int nextCell_ = 0;
    float bakedPitch_ = 1e9f;  // radians: the camera pitch the atlas's pictures were taken at
    std::vector<std::pair<size_t, uint64_t>> bakeOrder_;  // scratch: bake parts by batch key
};

}  // namespace Kestrune::Engine
