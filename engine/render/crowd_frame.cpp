// Crowds in a collected frame: each CrowdLod figure is culled once, given its level by its height
// on screen, and drawn as its parts (fading by dithering) or as its picture from the impostor
// atlas. The picture of a kind in a pose is rendered once, from the first figure seen in it.
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/game_object.h"
#include "engine/render/crowd_lod.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_frame.h"
#include "engine/render/render_registry.h"
#include "platform/assert.h"

namespace Kestrune::Engine {

namespace {

constexpr int kPoseBuckets = 8;          // facings around the vertical, 45 degrees apart
constexpr float kPictureMargin = 1.3f;   // the quad's side over the figure's height
constexpr float kRebakeRadians = 0.07f;  // about 4 degrees of camera pitch
constexpr int kCellsPerSide = kImpostorAtlasSize / kImpostorCellSize;
constexpr float kUsualHeight = 2.0f;       // world units
constexpr float kBandViewHeight = 960.0f;  // pixels: the view the fade bands are set for

// 0 below lo, 255 above hi, linear between.
uint8_t Ramp(float v, float lo, float hi) {
    if (v <= lo) return 0;
    if (v >= hi) return 255;
    return static_cast<uint8_t>(255.0f * (v - lo) / (hi - lo));
}

uint32_t PackCoverage(uint8_t coverage) {
    return 0x00ffffffu | (uint32_t{coverage} << 24);
}

MeshInstance InstanceOfMatrix(const glm::mat4& m, uint32_t color) {
    return {glm::vec4(m[0][0], m[1][0], m[2][0], m[3][0]), glm::vec4(m[0][1], m[1][1], m[2][1], m[3][1]),
            glm::vec4(m[0][2], m[1][2], m[2][2], m[3][2]), color};
}

}  // namespace

const RenderFrameBuilder::CrowdState* RenderFrameBuilder::CrowdStateOf(const CrowdLod& figure) const {
    const int32_t at = figure.registryIndex();
    if (at < 0 || static_cast<size_t>(at) >= crowdState_.size()) return nullptr;
    return &crowdState_[static_cast<size_t>(at)];
}

uint8_t RenderFrameBuilder::CrowdCoverage(CrowdRole role, const CrowdLod& figure) const {
    const int32_t at = figure.registryIndex();
    if (at < 0 || static_cast<size_t>(at) >= crowdState_.size()) return 255;
    const CrowdState& s = crowdState_[static_cast<size_t>(at)];
    if (s.visible == 0) return 0;
    switch (role) {
        case CrowdRole::Bar:
            return s.minor == 255 ? 255 : 0;
        case CrowdRole::Minor:
            return std::min(s.minor, s.parts);
        default:
            return s.parts;
    }
}

// One function, one pass over the crowd figures (cull, level by size, picture cell, army count):
// each figure is read once a frame; the steps are marked inside.
void RenderFrameBuilder::BuildCrowds(const RenderRegistry& registry, float pixelsPerUnit, RenderFrame& out) {
    const auto& figures = registry.crowds();
    crowdState_.assign(figures.size(), CrowdState{});
    // The camera's pitch (radians, down is positive) and yaw: the pictures are taken at this pitch.
    const float pitch = std::asin(std::clamp(-cameraForward_.y, -1.0f, 1.0f));
    const float cameraYaw = std::atan2(cameraForward_.x, cameraForward_.z);
    if (std::abs(pitch - bakedPitch_) > kRebakeRadians) {
        out.impostorsReset = !impostorCells_.empty();
        // Only a map that holds cells: clearing one never filled passes memset a null table.
        if (out.impostorsReset) impostorCells_.clear();
        nextCell_ = 0;
        bakedPitch_ = pitch;
    }
    const glm::vec3 light =
        glm::angleAxis(-cameraYaw, glm::vec3(0, 1, 0)) * out.lightDirection;  // as the pictures see it
    struct Army {
        int count = 0;
        glm::vec2 sum{0.0f};
        glm::vec4 color{1.0f};
    };
    Army armies[2];
    // Each visible figure's height on screen (pixels; -1: outside the view).
    figurePixels_.assign(figures.size(), -1.0f);
    size_t visibleCount = 0;
    for (size_t i = 0; i < figures.size(); ++i) {
        const CrowdLod& f = *figures[i];
        const glm::mat4& m = f.transform().localToWorldMatrix();
        const glm::vec3 centre = glm::vec3(m[3]) + glm::normalize(glm::vec3(m[1])) * (f.height * 0.5f);
        const float radius = f.height * 0.75f;
        bool visible = true;
        for (const glm::vec4& p : planes_) {
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) {
                visible = false;
                break;
            }
        }
        if (!visible) continue;
        crowdState_[i].visible = 1;
        ++visibleCount;
        const float depth = std::max(glm::dot(centre - out.cameraPosition, cameraForward_), 1e-3f);
        // Sized as a figure of at least the usual height (2 units), so that a small kind near the
        // camera is not simplified before the tall ones around it.
        figurePixels_[i] = std::max(f.height, kUsualHeight) * pixelsPerUnit / depth;
    }
    if (!crowdLevels) return;
    // The labels' band is set for a view 960 pixels high: a taller view scales it, so the same
    // figures give their labels to the army counts at every size of the window. (The pictures'
    // band stays in pixels: their cells are drawn no larger than at 960.)
    const float viewScale = std::max(1.0f, static_cast<float>(out.viewport.w) / kBandViewHeight);
    glm::vec2 minorBand = minorFade * viewScale, pictureBand = pictureFade;
    FitBands(visibleCount, minorBand, pictureBand);
    for (size_t i = 0; i < figures.size(); ++i) {
        if (figurePixels_[i] < 0.0f) continue;
        const CrowdLod& f = *figures[i];
        CrowdState& s = crowdState_[i];
        const glm::mat4& m = f.transform().localToWorldMatrix();
        const glm::vec3 up = glm::normalize(glm::vec3(m[1]));
        const glm::vec3 centre = glm::vec3(m[3]) + up * (f.height * 0.5f);
        const float pixels = figurePixels_[i];
        s.minor = Ramp(pixels, minorBand.x, minorBand.y);
        s.parts = Ramp(pixels, pictureBand.x, pictureBand.y);
        out.crowdFigures[s.parts == 0 ? 2 : s.minor == 255 ? 0 : 1]++;
        if (s.minor < 255 && (f.side == 0 || f.side == 1)) {
            Army& a = armies[f.side];
            const glm::vec4 clip = out.viewProjection * glm::vec4(centre + up * (f.height * 0.6f), 1.0f);
            if (clip.w > 0.0f) {
                a.sum += glm::vec2(clip) / clip.w;
                ++a.count;
                a.color = f.sideColor;
            }
        }
        if (s.parts == 255) continue;
        // The figure's facing relative to the camera's, in one of the pose buckets.
        const glm::vec3 forward(m[2]);
        const float yaw = std::atan2(forward.x, forward.z) - cameraYaw;
        const int bucket = static_cast<int>(std::lround(yaw / (2.0f * glm::pi<float>() / kPoseBuckets))) &
                           (kPoseBuckets - 1);
        const int cell = ImpostorCell(f, bucket, pitch, light, out);
        if (cell < 0) {
            s.parts = 255;  // no room for its picture: drawn as its parts
            continue;
        }
        const float u0 = static_cast<float>(cell % kCellsPerSide) / kCellsPerSide;
        const float v0 = static_cast<float>(cell / kCellsPerSide) / kCellsPerSide;
        const float side = 1.0f / kCellsPerSide;
        out.impostors.push_back({glm::vec4(centre, f.height * kPictureMargin),
                                 glm::vec4(u0, v0, u0 + side, v0 + side),
                                 PackCoverage(static_cast<uint8_t>(255 - s.parts))});
    }
    const glm::vec2 half(out.viewport.z * 0.5f, out.viewport.w * 0.5f);
    // The plate's size follows the view's height, as the labels' does (set for 960 pixels).
    const float plateScale = static_cast<float>(out.viewport.w) / kBandViewHeight;
    for (int side = 0; side < 2; ++side) {
        const Army& a = armies[side];
        if (a.count == 0) continue;
        const glm::vec2 ndc = a.sum / static_cast<float>(a.count);
        const auto digits = static_cast<float>(std::to_string(a.count).size());
        ArmyCount plate{side,
                        a.count,
                        glm::vec2(out.viewport.x, out.viewport.y) + (ndc + 1.0f) * half,
                        glm::vec2(18.0f + 11.0f * digits, 30.0f) * plateScale,
                        20.0f * plateScale,
                        a.color};
        out.armies.push_back(plate);
    }
    PlaceArmyCounts(out);
}

void RenderFrameBuilder::PlaceArmyCounts(RenderFrame& out) const {
    const glm::vec2 lo(out.viewport.x, out.viewport.y);
    const glm::vec2 hi = lo + glm::vec2(out.viewport.z, out.viewport.w);
    const float margin = 8.0f * static_cast<float>(out.viewport.w) / kBandViewHeight;
    // Inside the view, `margin` from its edges (a view narrower than the plate centres it).
    auto clampInside = [&](ArmyCount& a) {
        const glm::vec2 least = lo + margin + a.size * 0.5f, most = hi - margin - a.size * 0.5f;
        a.screen =
            glm::vec2(least.x <= most.x ? std::clamp(a.screen.x, least.x, most.x) : (lo.x + hi.x) * 0.5f,
                      least.y <= most.y ? std::clamp(a.screen.y, least.y, most.y) : (lo.y + hi.y) * 0.5f);
    };
    for (ArmyCount& a : out.armies)
        clampInside(a);
    if (out.armies.size() != 2) return;
    ArmyCount& below = out.armies[0].side == 0 ? out.armies[0] : out.armies[1];
    ArmyCount& above = &below == &out.armies[0] ? out.armies[1] : out.armies[0];
    const glm::vec2 apart = glm::abs(below.screen - above.screen);
    const glm::vec2 needed = (below.size + above.size) * 0.5f + margin * 0.5f;
    if (apart.x >= needed.x || apart.y >= needed.y) return;
    // Stacked about their middle, side 0's below; moved together to stay inside the view.
    const float middle = (below.screen.y + above.screen.y) * 0.5f;
    const float split = needed.y * 0.5f;
    below.screen.y = middle - split;
    above.screen.y = middle + split;
    const float lowest = lo.y + margin + below.size.y * 0.5f, highest = hi.y - margin - above.size.y * 0.5f;
    float shift = 0.0f;
    if (below.screen.y < lowest) shift = lowest - below.screen.y;
    if (above.screen.y + shift > highest) shift = highest - above.screen.y;
    below.screen.y += shift;
    above.screen.y += shift;
}

void RenderFrameBuilder::FitBands(size_t visibleCount, glm::vec2& minorBand, glm::vec2& pictureBand) {
    // A dense crowd has more tall figures than any frame can draw whole: the bands move up (the
    // same shape, scaled) until no more than the budgets are whole, or drawn as parts.
    auto nthTallest = [&](size_t n) {
        sortedPixels_.clear();
        for (float p : figurePixels_) {
            if (p >= 0.0f) sortedPixels_.push_back(p);
        }
        std::nth_element(sortedPixels_.begin(), sortedPixels_.begin() + static_cast<std::ptrdiff_t>(n),
                         sortedPixels_.end(), std::greater<float>());
        return sortedPixels_[n];
    };
    if (fullBudget > 0 && visibleCount > static_cast<size_t>(fullBudget)) {
        const float top = nthTallest(static_cast<size_t>(fullBudget));
        if (top > minorBand.y) minorBand *= top / minorBand.y;
    }
    if (partsBudget > 0 && visibleCount > static_cast<size_t>(partsBudget)) {
        const float top = nthTallest(static_cast<size_t>(partsBudget));
        if (top > pictureBand.y) pictureBand *= top / pictureBand.y;
    }
    // Pictures only below the coarse figures.
    if (pictureBand.y > minorBand.x) minorBand *= pictureBand.y / minorBand.x;
}

int RenderFrameBuilder::ImpostorCell(const CrowdLod& figure, int bucket, float pitch, const glm::vec3& light,
                                     RenderFrame& out) {
    if (figure.kindId() == 0) return -1;
    // A picture per kind and look: armour or another weapon makes another picture.
    const uint64_t key = (uint64_t{figure.kindId()} << 32) | figure.lookSignature();
    auto it = impostorCells_.find(key);
    if (it != impostorCells_.end()) return it->second + bucket;
    // Every pose of a kind at its first sight: the atlas then changes only when a kind is new.
    if (nextCell_ + kPoseBuckets > kCellsPerSide * kCellsPerSide) return -1;
    const int first = nextCell_;
    nextCell_ += kPoseBuckets;
    impostorCells_.emplace(key, first);
    for (int b = 0; b < kPoseBuckets; ++b)
        Bake(figure, b, first + b, pitch, light, out);
    return first + bucket;
}

void RenderFrameBuilder::Bake(const CrowdLod& figure, int bucket, int cell, float pitch,
                              const glm::vec3& light, RenderFrame& out) {
    // The figure in its own space turned to the bucket's facing, seen by an orthographic camera at
    // the frame camera's pitch looking along +Z: the picture a far camera takes of it.
    const glm::mat4 toRoot = glm::inverse(figure.transform().localToWorldMatrix());
    const glm::mat4 turn = glm::mat4_cast(glm::angleAxis(
        static_cast<float>(bucket) * 2.0f * glm::pi<float>() / kPoseBuckets, glm::vec3(0, 1, 0)));
    const glm::quat look = glm::angleAxis(pitch, glm::vec3(1, 0, 0));
    const glm::vec3 target(0.0f, figure.height * 0.5f, 0.0f);
    const glm::vec3 eye = target - look * glm::vec3(0, 0, 1) * (figure.height * 4.0f);
    const glm::mat4 view = glm::translate(glm::mat4_cast(glm::conjugate(look)), -eye);
    const float half = figure.height * kPictureMargin * 0.5f;
    const glm::mat4 projection = glm::orthoLH_NO(-half, half, -half, half, 0.01f, figure.height * 8.0f);

    ImpostorBake bake;
    bake.cell = {(cell % kCellsPerSide) * kImpostorCellSize, (cell / kCellsPerSide) * kImpostorCellSize,
                 kImpostorCellSize, kImpostorCellSize};
    bake.viewProjection = projection * view;
    bake.lightDirection = light;
    bake.firstBatch = static_cast<uint32_t>(out.bakeBatches.size());
    // One batch per part: a figure has tens of parts and is baked once per pose.
    for (const MeshRenderer* r : figure.gameObject().GetComponentsInChildren<MeshRenderer>()) {
        if (r->crowd() != &figure || r->crowdRole() == CrowdRole::Bar || r->material()->transparent())
            continue;
        if (!r->registered()) continue;
        const Material* material = r->material().get();
        const auto first = static_cast<uint32_t>(out.bakeInstances.size());
        out.bakeInstances.push_back(InstanceOfMatrix(turn * toRoot * r->transform().localToWorldMatrix(),
                                                     PackRgba8(ToRgba8(material->color * r->color()))));
        out.bakeBatches.push_back({r->mesh, 0, false, material, first, 1});
    }
    bake.batchCount = static_cast<uint32_t>(out.bakeBatches.size()) - bake.firstBatch;
    out.bakes.push_back(bake);
}

}  // namespace Kestrune::Engine
