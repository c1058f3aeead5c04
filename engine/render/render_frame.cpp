// Collecting a frame. Opaque renderers are grouped by mesh and material in two passes (count,
// then place), so the work is linear in the number of renderers and the number of draws is the
// number of distinct mesh + material pairs.
#include "engine/render/render_frame.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/render/crowd_lod.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_registry.h"
#include "engine/world.h"
#include "platform/assert.h"

namespace Kestrune::Engine {

namespace {

// Turns the renderers registered in a world into flat lists of instances, vertices and draw steps.
// Build resets the output and reads the main camera and the first light; only with a camera does
// it go on to the opaque and then the transparent pass, while the UI is collected either way. The
// opaque pass must come first, because it sizes the instance list that transparent meshes then
// append to. The camera axes stored by Build serve both passes for depth and for quads that face
// the viewer.
constexpr uint32_t kNotOpaque = 0xffffffffu;
// The order matters: it breaks ties between items of equal sorting order and depth, so a sprite is
// drawn before a text at the same place.
enum ItemKind : uint8_t { kSprite, kText, kParticles, kTrail, kMesh };

// glm indexes by column first, so each vec4 here gathers one row of the matrix. The fourth row is
// left out, being (0, 0, 0, 1) for an affine transform.
MeshInstance InstanceOf(const glm::mat4& m, uint32_t color) {
    return {glm::vec4(m[0][0], m[1][0], m[2][0], m[3][0]), glm::vec4(m[0][1], m[1][1], m[2][1], m[3][1]),
            glm::vec4(m[0][2], m[1][2], m[2][2], m[3][2]), color};
}

// A quad from its bottom-left corner and its two edges; uv (u0, v0) is the image's top-left.
void PushQuad(std::vector<QuadVertex>& out, const glm::vec3& corner, const glm::vec3& right,
              const glm::vec3& up, const glm::vec4& uv, uint32_t color) {
    const QuadVertex bl{corner, {uv.x, uv.w}, color};
    const QuadVertex br{corner + right, {uv.z, uv.w}, color};
    const QuadVertex tr{corner + right + up, {uv.z, uv.y}, color};
    const QuadVertex tl{corner + up, {uv.x, uv.y}, color};
    out.insert(out.end(), {bl, br, tr, bl, tr, tl});
}

uint32_t Pack(const glm::vec4& c) {
    return PackRgba8(ToRgba8(c));
}

// The camera's axes in world space, for quads that face it.
struct CameraAxes {
    glm::vec3 right, up;
};

// Where a sprite or a text stands and its two edges per unit of size: its transform's own axes,
// or the camera's (scaled like the transform) when it faces the camera.
struct Placement {
    glm::vec3 position, right, up;
};

Placement PlacementOf(const Transform& transform, bool faceCamera, const CameraAxes& camera) {
    const glm::mat4& m = transform.localToWorldMatrix();
    Placement at{glm::vec3(m[3]), glm::vec3(m[0]), glm::vec3(m[1])};
    if (faceCamera) {
        const glm::vec3 scale = transform.lossyScale();
        at.right = camera.right * scale.x;
        at.up = camera.up * scale.y;
    }
    return at;
}

void PushSprite(std::vector<QuadVertex>& v, const SpriteRenderer& s, const CameraAxes& camera,
                const glm::vec4& white) {
    Placement at = PlacementOf(s.transform(), s.faceCamera, camera);
    at.right *= s.size.x;
    at.up *= s.size.y;
    PushQuad(v, at.position - at.right * s.pivot.x - at.up * s.pivot.y, at.right, at.up,
             s.image.valid() ? s.image.uv : white, Pack(s.color));
}

// The text's glyphs at `size`, after its outline (the same glyphs shifted) when it has one.
void PushText(std::vector<QuadVertex>& v, const WorldText& t, std::string_view text, float size, Font& font,
              const CameraAxes& camera, std::vector<GlyphQuad>& glyphs) {
    Placement at = PlacementOf(t.transform(), t.faceCamera, camera);
    at.right *= size;
    at.up *= size;
    glyphs.clear();
    font.Layout(text, 1.0f, t.align, glyphs);
    auto emit = [&](glm::vec2 offset, uint32_t color) {
        for (const GlyphQuad& g : glyphs) {
            const glm::vec2 lo = g.min + offset;
            PushQuad(v, at.position + at.right * lo.x + at.up * lo.y, at.right * (g.max.x - g.min.x),
                     at.up * (g.max.y - g.min.y), g.uv, color);
        }
    };
    if (t.outlineColor.w > 0.0f) emit({0.045f, -0.045f}, Pack(t.outlineColor));
    emit({0.0f, 0.0f}, Pack(t.color));
}

void PushParticles(std::vector<QuadVertex>& v, const ParticleBurst& p, const CameraAxes& camera,
                   const glm::vec4& dot) {
    for (const Particle& q : p.particles()) {
        const float s = p.SizeAt(q.age);
        const glm::vec3 r = camera.right * s, u = camera.up * s;
        PushQuad(v, q.position - (r + u) * 0.5f, r, u, dot, Pack(p.ColorAt(q.age)));
    }
}

// A band through the trail's points, turned to the eye, narrowing and fading with each point's age.
void PushTrail(std::vector<QuadVertex>& v, const Trail& t, double now, const glm::vec3& eye,
               const CameraAxes& camera, const glm::vec4& white) {
    const auto& pts = t.points();
    auto sideAt = [&](size_t i) {
        const glm::vec3 a = pts[i > 0 ? i - 1 : 0].position,
                        b = pts[std::min(i + 1, pts.size() - 1)].position;
        const float f =
            t.time > 0.0f ? std::clamp(static_cast<float>(now - pts[i].time) / t.time, 0.0f, 1.0f) : 1.0f;
        glm::vec3 side = glm::cross(b - a, pts[i].position - eye);
        const float len = glm::length(side);
        side = len > 1e-6f ? side / len : camera.up;
        return std::pair{side * (0.5f * (t.startWidth + (t.endWidth - t.startWidth) * f)),
                         Pack(glm::mix(t.startColor, t.endColor, f))};
    };
    auto [s0, c0] = sideAt(0);
    for (size_t i = 1; i < pts.size(); ++i) {
        auto [s1, c1] = sideAt(i);
        const glm::vec3 a = pts[i - 1].position, b = pts[i].position;
        const QuadVertex a0{a - s0, white, c0}, a1{a + s0, white, c0};
        const QuadVertex b0{b - s1, white, c1}, b1{b + s1, white, c1};
        v.insert(v.end(), {a0, b0, b1, a0, b1, a1});
        s0 = s1;
        c0 = c1;
    }
}

// A transparent mesh joins the last step when that step draws the same mesh and material,
// otherwise it starts a batch of its own.
void AddTransparentMesh(RenderFrame& out, const MeshRenderer& r) {
    const Material* material = r.material().get();
    const auto at = static_cast<uint32_t>(out.instances.size());
    out.instances.push_back(
        InstanceOf(r.transform().localToWorldMatrix(), Pack(material->color * r.color())));
    const bool extend =
        !out.transparent.empty() && out.transparent.back().kind == TransparentStep::Kind::Mesh &&
        out.transparentBatches.back().mesh == r.mesh && out.transparentBatches.back().material == material;
    if (extend) {
        ++out.transparentBatches.back().count;
    } else {
        out.transparent.push_back(
            {TransparentStep::Kind::Mesh, static_cast<uint32_t>(out.transparentBatches.size()), 1});
        out.transparentBatches.push_back({r.mesh, 0, false, material, at, 1});
    }
}

// The vertices from `first` on join the last step when it draws quads too.
void AddQuadStep(RenderFrame& out, uint32_t first) {
    const auto added = static_cast<uint32_t>(out.worldVertices.size()) - first;
    if (added == 0) return;
    if (!out.transparent.empty() && out.transparent.back().kind == TransparentStep::Kind::Quads) {
        out.transparent.back().count += added;
    } else {
        out.transparent.push_back({TransparentStep::Kind::Quads, first, added});
    }
}

}  // namespace

size_t RenderFrame::DrawCalls() const {
    size_t calls = opaque.size() + transparent.size();
    if (hasCamera && clear == CameraClear::Sky) ++calls;
    if (!impostors.empty()) ++calls;
    return calls;
}

void RenderFrameBuilder::Build(World& world, int screenWidth, int screenHeight, RenderFrame& out) {
    out.screenWidth = screenWidth;
    out.screenHeight = screenHeight;
    out.instances.clear();
    out.opaque.clear();
    out.transparentBatches.clear();
    out.worldVertices.clear();
    out.transparent.clear();
    out.impostors.clear();
    out.bakes.clear();
    out.bakeBatches.clear();
    out.bakeInstances.clear();
    out.armies.clear();
    out.impostorsReset = false;
    out.crowdFigures[0] = out.crowdFigures[1] = out.crowdFigures[2] = 0;
    out.hasCamera = false;
    out.lightColor = glm::vec3(0.0f);
    out.ambient = glm::vec3(1.0f);
    out.viewport = {0, 0, screenWidth, screenHeight};

    RenderRegistry* registry = world.TryGet<RenderRegistry>();
    RenderAssets* assets = world.TryGet<RenderAssets>();
    Camera* camera = registry ? registry->mainCamera() : nullptr;
    if (camera != nullptr) {
        out.hasCamera = true;
        out.viewport = camera->PixelViewport(screenWidth, screenHeight, registry->safeArea());
        const float aspect = out.viewport.w > 0
                                 ? static_cast<float>(out.viewport.z) / static_cast<float>(out.viewport.w)
                                 : 1.0f;
        out.view = camera->ViewMatrix();
        out.projection = camera->ProjectionMatrix(aspect);
        out.viewProjection = out.projection * out.view;
        out.cameraPosition = camera->transform().position();
        const glm::quat r = camera->transform().rotation();
        cameraRight_ = r * glm::vec3(1, 0, 0);
        cameraUp_ = r * glm::vec3(0, 1, 0);
        cameraForward_ = r * glm::vec3(0, 0, 1);
        out.clear = camera->clear;
        out.clearColor = camera->clearColor;
        out.sky = camera->sky;
        if (!registry->lights().empty()) {
            const DirectionalLight* light = registry->lights().front();
            out.lightDirection = light->direction();
            out.lightColor = light->color * light->intensity;
            out.ambient = light->ambient;
        }
        out.cameraRight = cameraRight_;
        out.cameraUp = cameraUp_;
        BuildOpaque(world, out);
        BuildTransparent(world, assets, out);
    }
}

// One function, one pass over every mesh renderer (cull, crowd level, batch): each renderer is read
// once a frame, which a battle of tens of thousands of parts needs; the steps are marked inside.
void RenderFrameBuilder::BuildOpaque(World& world, RenderFrame& out) {
    const auto& renderers = world.Get<RenderRegistry>().meshRenderers();
    const auto& entries = world.Get<RenderRegistry>().meshEntries();
    // Frustum planes from the rows of the view-projection matrix (GL clip conventions).
    const glm::mat4& vp = out.viewProjection;
    const glm::vec4 row0(vp[0][0], vp[1][0], vp[2][0], vp[3][0]),
        row1(vp[0][1], vp[1][1], vp[2][1], vp[3][1]), row2(vp[0][2], vp[1][2], vp[2][2], vp[3][2]),
        row3(vp[0][3], vp[1][3], vp[2][3], vp[3][3]);
    planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (glm::vec4& p : planes_)
        p /= glm::length(glm::vec3(p));
    // Pixels covered by one world unit at depth 1.
    const float pixelsPerUnit = 0.5f * static_cast<float>(out.viewport.w) * out.projection[1][1];
    const glm::vec3 eye = out.cameraPosition;
    BuildCrowds(world.Get<RenderRegistry>(), pixelsPerUnit, out);

    batchIndex_.resize(renderers.size());
    batches_.clear();
    batchOf_.clear();
    out.culled = 0;
    uint64_t lastKey = ~0ull;
    uint32_t last = 0;
    // The parts of a figure not drawn as parts this frame are skipped on their entries alone,
    // without reading the renderers. Relies on: an entry holds its renderer's figure and material
    // (RenderRegistry::Refresh runs on every SetMaterial and every marking).
    const CrowdLod* lastFigure = nullptr;
    bool figureHidden = false, figureCulled = false;
    for (size_t i = 0; i < renderers.size(); ++i) {
        const MeshEntry& e = entries[i];
        batchIndex_[i] = kNotOpaque;
        if (e.material->transparent()) continue;
        if (e.crowd != nullptr && e.crowd != lastFigure) {
            lastFigure = e.crowd;
            const CrowdState* s = CrowdStateOf(*e.crowd);
            figureHidden = s != nullptr && (s->visible == 0 || s->parts == 0);
            figureCulled = s != nullptr && s->visible == 0;
        }
        if (e.crowd != nullptr && figureHidden) {
            out.culled += figureCulled;
            continue;
        }
        const MeshRenderer* r = renderers[i];
        const Material* material = e.material;
        // A crowd part: its figure was culled and given its level as a whole.
        uint8_t coverage = 255;
        if (const CrowdLod* figure = r->crowd()) {
            coverage = CrowdCoverage(r->crowdRole(), *figure);
            if (coverage == 0) {
                out.culled += crowdState_[static_cast<size_t>(figure->registryIndex())].visible == 0;
                continue;
            }
        }
        const glm::mat4& m = r->transform().localToWorldMatrix();
        const glm::vec3 centre(m[3]);
        const float scale2 =
            std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                      glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))});
        const float radius = MeshRadius(r->mesh) * std::sqrt(scale2);
        bool visible = true;
        if (r->crowd() == nullptr) {  // a crowd part was culled with its figure
            for (const glm::vec4& p : planes_) {
                if (glm::dot(glm::vec3(p), centre) + p.w < -radius) {
                    visible = false;
                    break;
                }
            }
        }
        if (!visible) {
            ++out.culled;
            continue;
        }
        const float depth = std::max(glm::dot(centre - eye, cameraForward_), 1e-3f);
        const float pixels = radius * pixelsPerUnit / depth;
        uint8_t lod = pixels < coarsestBelowPixels ? 2 : pixels < coarseBelowPixels ? 1 : 0;
        // Planes and quads are the same at every level, the cube has no middle one: fewer batches.
        if (r->mesh == PrimitiveMesh::Plane || r->mesh == PrimitiveMesh::Quad) lod = 0;
        if (r->mesh == PrimitiveMesh::Cube && lod == 1) lod = 0;
        const bool dithered = coverage < 255;
        const uint64_t key = (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(material)) << 6) ^
                             (static_cast<uint64_t>(r->mesh) << 3) ^ (static_cast<uint64_t>(dithered) << 2) ^
                             lod;
        if (key != lastKey) {
            auto [it, added] = batchOf_.try_emplace(key, static_cast<uint32_t>(batches_.size()));
            if (added) batches_.push_back({r->mesh, lod, dithered, material, 0, 0});
            lastKey = key;
            last = it->second;
        }
        batchIndex_[i] = last;
        ++batches_[last].count;
    }
    uint32_t first = 0;
    for (MeshBatch& b : batches_) {
        b.first = first;
        first += b.count;
        b.count = 0;
    }
    out.instances.resize(first);
    for (size_t i = 0; i < renderers.size(); ++i) {
        if (batchIndex_[i] == kNotOpaque) continue;
        const MeshRenderer* r = renderers[i];
        MeshBatch& b = batches_[batchIndex_[i]];
        MeshInstance& at = out.instances[b.first + b.count++];
        at = InstanceOf(r->transform().localToWorldMatrix(), Pack(b.material->color * r->color()));
        // Dithered batches read the alpha as coverage (opaque materials have no other use for it).
        if (b.dithered)
            at.color =
                (at.color & 0x00ffffffu) | (uint32_t{CrowdCoverage(r->crowdRole(), *r->crowd())} << 24);
    }
    out.opaque = batches_;
}

void RenderFrameBuilder::CollectTransparent(const RenderRegistry& registry, bool withTexts,
                                            const glm::vec3& eye) {
    auto depthOf = [&](const Component& c) {
        return glm::dot(c.transform().position() - eye, cameraForward_);
    };
    // Outside the view nothing of these is drawn: a battle's bullets lay thousands of trails
    // each frame, most of them off screen. Relies on: each bound holds every vertex its item
    // pushes (the sprite's quad, the trail's band, the mesh's sphere).
    auto inView = [&](const glm::vec3& centre, float radius) {
        for (const glm::vec4& p : planes_) {
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        }
        return true;
    };
    auto scaleOf = [](const Component& c) {
        const glm::vec3 s = glm::abs(c.transform().lossyScale());
        return std::max({s.x, s.y, s.z});
    };
    items_.clear();
    for (uint32_t i = 0; i < registry.sprites().size(); ++i) {
        const SpriteRenderer* s = registry.sprites()[i];
        // The quad's farthest corner from its position lies within its size's length.
        if (!inView(s->transform().position(), glm::length(s->size) * scaleOf(*s))) continue;
        items_.push_back({s->sortingOrder, depthOf(*s), kSprite, i});
    }
    if (withTexts) {
        for (uint32_t i = 0; i < registry.texts().size(); ++i) {
            const WorldText* t = registry.texts()[i];
            if (textSize_[i] <= 0.0f) continue;  // empty, far in a crowd, or giving way
            items_.push_back({t->sortingOrder, depthOf(*t), kText, i});
        }
    }
    for (uint32_t i = 0; i < registry.particles().size(); ++i) {
        const ParticleBurst* p = registry.particles()[i];
        if (!p->particles().empty()) items_.push_back({0, depthOf(*p), kParticles, i});
    }
    for (uint32_t i = 0; i < registry.trails().size(); ++i) {
        const Trail* t = registry.trails()[i];
        const auto pts = t->points();
        if (pts.size() < 2) continue;
        glm::vec3 lo = pts[0].position, hi = lo;
        for (const TrailPoint& p : pts) {
            lo = glm::min(lo, p.position);
            hi = glm::max(hi, p.position);
        }
        const float width = 0.5f * std::max(t->startWidth, t->endWidth);
        if (!inView(0.5f * (lo + hi), 0.5f * glm::length(hi - lo) + width)) continue;
        items_.push_back({0, depthOf(*t), kTrail, i});
    }
    for (uint32_t i = 0; i < registry.meshRenderers().size(); ++i) {
        if (!registry.meshEntries()[i].material->transparent()) continue;
        const MeshRenderer* m = registry.meshRenderers()[i];
        if (m->crowd() != nullptr && CrowdCoverage(m->crowdRole(), *m->crowd()) == 0) continue;
        if (!inView(m->transform().position(), MeshRadius(m->mesh) * scaleOf(*m))) continue;
        items_.push_back({0, depthOf(*m), kMesh, i});
    }
    // Lower sorting order first; within one order, far before near (so nearer blends over);
    // kind and index keep ties in a fixed order.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.index < b.index;
    });
}

void RenderFrameBuilder::LayoutTexts(const RenderRegistry& registry, Font& font, const RenderFrame& out) {
    const auto& texts = registry.texts();
    textSize_.assign(texts.size(), 0.0f);
    wrapped_.clear();
    labelBoxes_.assign(texts.size(), LabelBox{});
    const float pixelsPerUnit = 0.5f * static_cast<float>(out.viewport.w) * out.projection[1][1];
    const float screenScale = static_cast<float>(out.viewport.w) / 1920.0f;
    const glm::vec2 half(out.viewport.z * 0.5f, out.viewport.w * 0.5f);
    for (size_t i = 0; i < texts.size(); ++i) {
        const WorldText& t = *texts[i];
        if (t.text.empty()) continue;
        // A far crowd figure's label is counted in its army's count instead; one that keeps its
        // place (a boss's number) is drawn at every distance.
        if (t.givesWay && t.crowd() != nullptr && CrowdCoverage(CrowdRole::Bar, *t.crowd()) == 0) continue;
        const Transform& transform = t.transform();
        const float scale = std::abs(transform.lossyScale().y);
        const glm::vec3 position = transform.position();
        const float depth = glm::dot(position - out.cameraPosition, cameraForward_);
        glm::vec2 em = font.Measure(t.text, 1.0f);
        // The world size of one em: within its limits on screen, then narrowed to its width.
        float size = t.size * scale;
        if (depth > 0.0f) size = LabelSizeOnScreen(size, depth, pixelsPerUnit, t.screenPixels * screenScale);
        const float limited = size;
        // The world size of its smallest em on screen (0: no limit).
        const float smallest = depth > 0.0f ? t.screenPixels.x * screenScale * depth / pixelsPerUnit : 0.0f;
        if (t.maxWidth > 0.0f && em.x * size > t.maxWidth) {
            size = t.maxWidth / em.x;
            // Narrowed below its smallest size on screen: a word a line reads larger.
            if (size < smallest && t.text.find(' ') != std::string::npos) {
                std::string& lines = wrapped_[static_cast<uint32_t>(i)];
                lines = t.text;
                std::replace(lines.begin(), lines.end(), ' ', '\n');
                em = font.Measure(lines, 1.0f);
                size = std::min(limited, t.maxWidth / em.x);
            }
        }
        textSize_[i] = scale > 0.0f ? size / scale : t.size;
        if (depth <= 0.0f || !t.faceCamera) continue;  // behind the eye, or lying in the world: no box
        const glm::vec4 clip = out.viewProjection * glm::vec4(position, 1.0f);
        if (clip.w <= 0.0f) continue;
        const glm::vec2 centre =
            glm::vec2(out.viewport.x, out.viewport.y) + (glm::vec2(clip) / clip.w + 1.0f) * half;
        const glm::vec2 extent = em * size * (pixelsPerUnit / depth);
        const float left = t.align == TextAlign::Left    ? 0.0f
                           : t.align == TextAlign::Right ? -extent.x
                                                         : -0.5f * extent.x;
        LabelBox& box = labelBoxes_[i];
        box.min = centre + glm::vec2(left, -0.5f * extent.y);
        box.max = box.min + extent;
        box.depth = depth;
        box.givesWay = t.givesWay;
    }
    // The armies' counts keep their place: the labels that give way leave them free.
    for (const ArmyCount& a : out.armies)
        labelBoxes_.push_back({a.screen - a.size * 0.5f, a.screen + a.size * 0.5f, 0.0f, false});
    labels_.Resolve(labelBoxes_, labelDrawn_);
    for (size_t i = 0; i < texts.size(); ++i) {
        if (labelDrawn_[i] == 0) textSize_[i] = 0.0f;
    }
}

std::string_view RenderFrameBuilder::TextOf(uint32_t index, const WorldText& t) const {
    const auto it = wrapped_.find(index);
    return it != wrapped_.end() ? std::string_view(it->second) : std::string_view(t.text);
}

void RenderFrameBuilder::BuildTransparent(World& world, RenderAssets* assets, RenderFrame& out) {
    RenderRegistry& registry = world.Get<RenderRegistry>();
    const glm::vec3 eye = out.cameraPosition;
    const bool withTexts = assets != nullptr && assets->font().loaded();
    if (withTexts) LayoutTexts(registry, assets->font(), out);
    CollectTransparent(registry, withTexts, eye);

    const glm::vec4 white = assets ? assets->atlas().white().uv : glm::vec4(0.0f);
    const glm::vec4 dot = assets ? assets->particleImage().uv : white;
    const double now = world.time().time;
    const CameraAxes camera{cameraRight_, cameraUp_};
    std::vector<QuadVertex>& v = out.worldVertices;
    for (const Item& item : items_) {
        const auto before = static_cast<uint32_t>(v.size());
        switch (item.kind) {
            case kSprite:
                PushSprite(v, *registry.sprites()[item.index], camera, white);
                break;
            case kText:
                KESTRUNE_ASSERT(
                    assets != nullptr,
                    "a text collected without assets: CollectTransparent takes texts only when the "
                    "assets have a loaded font");
                PushText(v, *registry.texts()[item.index], TextOf(item.index, *registry.texts()[item.index]),
                         textSize_[item.index], assets->font(), camera, glyphs_);
                break;
            case kParticles:
                PushParticles(v, *registry.particles()[item.index], camera, dot);
                break;
            case kTrail:
                PushTrail(v, *registry.trails()[item.index], now, eye, camera, white);
                break;
            case kMesh:
                AddTransparentMesh(out, *registry.meshRenderers()[item.index]);
                continue;
        }
        AddQuadStep(out, before);
    }
}

}  // namespace Kestrune::Engine
