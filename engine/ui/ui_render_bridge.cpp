// Conversion of the toolkit's commands into the renderer's UI draw list.
#include "engine/ui/ui_render_bridge.h"

#include <algorithm>
#include <vector>

#include "engine/render/render_assets.h"
#include "engine/render/render_registry.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"
#include "platform/log.h"

namespace Kestrune::Engine {

namespace {

UiBounds BoundsOf(const std::array<glm::vec2, 4>& corners) {
    UiBounds b{corners[0], corners[0]};
    for (const auto& c : corners) {
        b.min = glm::min(b.min, c);
        b.max = glm::max(b.max, c);
    }
    return b;
}

UiBounds Intersect(const UiBounds& a, const UiBounds& b) {
    return {glm::max(a.min, b.min), glm::min(a.max, b.max)};
}
bool Empty(const UiBounds& b) {
    return !(b.max.x > b.min.x && b.max.y > b.min.y);
}

// Cuts `quad` (with its texture rectangle u0 v0 u1 v1) down to `keep`, moving the texture
// coordinates with the edges.
void Cut(UiBounds& quad, glm::vec4& uv, const UiBounds& keep) {
    const UiBounds cut = Intersect(quad, keep);
    const glm::vec2 size = quad.size();
    auto u = [&](float x) { return uv.x + (uv.z - uv.x) * (size.x > 0 ? (x - quad.min.x) / size.x : 0.0f); };
    auto v = [&](float y) { return uv.y + (uv.w - uv.y) * (size.y > 0 ? (y - quad.min.y) / size.y : 0.0f); };
    uv = {u(cut.min.x), v(cut.min.y), u(cut.max.x), v(cut.max.y)};
    quad = cut;
}

// The part of the quad a horizontal or vertical fill shows.
UiBounds FillPart(const UiBounds& q, const UiCommand& c) {
    if (!c.filled || c.fillMethod == FillMethod::Radial360) return q;
    const float t = std::clamp(c.fillAmount, 0.0f, 1.0f);
    UiBounds part = q;
    if (c.fillMethod == FillMethod::Horizontal) {
        if (c.fillOrigin == 1) {
            part.min.x = q.max.x - q.width() * t;
        } else {
            part.max.x = q.min.x + q.width() * t;
        }
    } else if (c.fillOrigin == 1) {
        part.min.y = q.max.y - q.height() * t;
    } else {
        part.max.y = q.min.y + q.height() * t;
    }
    return part;
}

}  // namespace

void AppendToRenderList(const UiCommandList& in, UiDrawList& out, const SpriteLookup& findSprite,
                        std::set<std::string>* reported) {
    std::vector<UiBounds> clips;
    for (const UiCommand& c : in.commands) {
        switch (c.kind) {
            case UiCommandKind::PushClip:
                clips.push_back(clips.empty() ? c.clip : Intersect(clips.back(), c.clip));
                break;
            case UiCommandKind::PopClip:
                if (!clips.empty()) clips.pop_back();
                break;
            case UiCommandKind::Rect:
            case UiCommandKind::Image: {
                const UiBounds whole = BoundsOf(c.corners);
                UiBounds quad = whole;
                glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
                Cut(quad, uv, FillPart(whole, c));
                if (!clips.empty()) Cut(quad, uv, clips.back());
                if (Empty(quad) || c.colour.w <= 0.0f) break;
                const UiRect rect{quad.min, quad.size()};
                AtlasRegion region;
                if (c.kind == UiCommandKind::Image && findSprite) region = findSprite(c.sprite);
                if (c.kind == UiCommandKind::Image && !region.valid()) {
                    if (reported != nullptr && reported->insert(c.sprite).second) {
                        Platform::Log::Error(
                            "UI: no atlas image named '{}'; drawn as a plain quad (paint it into the "
                            "atlas at start-up or fix the sprite name)",
                            c.sprite);
                    }
                }
                if (!region.valid()) {
                    out.AddRect(rect, c.colour);
                    break;
                }
                // The command's part of the region, then the cut part of that.
                const glm::vec4 r = region.uv;
                const glm::vec4 s = c.uv;
                auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
                const glm::vec4 part{lerp(s.x, s.z, uv.x), lerp(s.y, s.w, uv.y), lerp(s.x, s.z, uv.z),
                                     lerp(s.y, s.w, uv.w)};
                region.uv = {lerp(r.x, r.z, part.x), lerp(r.y, r.w, part.y), lerp(r.x, r.z, part.z),
                             lerp(r.y, r.w, part.w)};
                out.AddImage(rect, region, c.colour);
                break;
            }
            case UiCommandKind::Text: {
                const UiBounds box = BoundsOf(c.corners);
                const glm::vec2 anchor{box.min.x, box.center().y};
                // The renderer cannot cut glyphs: a line is drawn only when its height fits in the clip
                // (half a pixel of slack) and its middle is inside it, so no text spills out of a list.
                if (!clips.empty()) {
                    const UiBounds& clip = clips.back();
                    const float middleX = box.center().x;
                    if (box.min.y < clip.min.y - 0.5f || box.max.y > clip.max.y + 0.5f ||
                        middleX < clip.min.x || middleX > clip.max.x) {
                        break;
                    }
                }
                if (c.outlineWidth > 0.0f && c.outlineColour.w > 0.0f) {
                    Colour outline = c.outlineColour;
                    outline.w *= c.colour.w;
                    for (int dx = -1; dx <= 1; ++dx) {
                        for (int dy = -1; dy <= 1; ++dy) {
                            if (dx == 0 && dy == 0) continue;
                            out.AddText(anchor + glm::vec2(dx, dy) * c.outlineWidth, c.text, c.fontSize,
                                        outline, TextAlign::Left);
                        }
                    }
                }
                out.AddText(anchor, c.text, c.fontSize, c.colour, TextAlign::Left);
                break;
            }
        }
    }
}

void UiPresenter::LateUpdate() {
    World* world = World::Current();
    if (world == nullptr) return;
    RenderRegistry* registry = world->TryGet<RenderRegistry>();
    UiSystem* ui = world->TryGet<UiSystem>();
    if (registry == nullptr || ui == nullptr) return;
    const glm::ivec2 screen = registry->screenSize();
    if (screen.x > 0 && screen.y > 0) ui->SetScreenSize(glm::vec2(screen));
    RenderAssets* assets = world->TryGet<RenderAssets>();
    if (!measureInstalled_ && assets != nullptr && assets->font().loaded()) {
        measureInstalled_ = true;
        ui->SetTextMeasure(
            [assets](std::string_view text, float size) { return assets->font().Measure(text, size).x; });
    }
    AppendToRenderList(
        ui->BuildDrawList(), registry->ui(),
        [assets](std::string_view name) { return assets ? assets->image(name) : AtlasRegion{}; }, &reported_);
}

}  // namespace Kestrune::Engine
