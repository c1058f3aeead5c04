// Conversion of the toolkit's commands into exact polygons of the renderer's UI draw list.
#include "engine/ui/ui_render_bridge.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/render_assets.h"
#include "engine/render/render_registry.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"
#include "platform/log.h"

namespace Kestrune::Engine {

namespace {

using Polygon = std::vector<UiVertex>;

float Cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

float SignedArea(const std::array<glm::vec2, 4>& q) {
    float area = 0.0f;
    for (size_t i = 0; i < q.size(); ++i)
        area += Cross(q[i], q[(i + 1) % q.size()]);
    return area * 0.5f;
}

// Keeps the part of `poly` on the left of the line a -> b (inside == cross >= 0), moving the
// texture coordinates with the cut (Sutherland-Hodgman, one edge).
void CutByLine(Polygon& poly, glm::vec2 a, glm::vec2 b, Polygon& scratch) {
    scratch.clear();
    const glm::vec2 edge = b - a;
    for (size_t i = 0; i < poly.size(); ++i) {
        const UiVertex& p = poly[i];
        const UiVertex& q = poly[(i + 1) % poly.size()];
        const float dp = Cross(edge, p.position - a), dq = Cross(edge, q.position - a);
        if (dp >= 0.0f) scratch.push_back(p);
        if ((dp >= 0.0f) != (dq >= 0.0f)) {
            const float t = dp / (dp - dq);
            scratch.push_back({p.position + (q.position - p.position) * t, p.uv + (q.uv - p.uv) * t});
        }
    }
    poly.swap(scratch);
}

// Cuts `poly` to the convex quad `clip` (corners in either turn).
void CutByQuad(Polygon& poly, const std::array<glm::vec2, 4>& clip, Polygon& scratch) {
    const bool ccw = SignedArea(clip) >= 0.0f;
    for (size_t i = 0; i < 4 && poly.size() >= 3; ++i) {
        const glm::vec2 a = clip[i], b = clip[(i + 1) % 4];
        if (ccw) {
            CutByLine(poly, a, b, scratch);
        } else {
            CutByLine(poly, b, a, scratch);
        }
    }
    if (poly.size() < 3) poly.clear();
}

// A point of an element's quad from its unit-square coordinates (s right, t up), with the atlas
// coordinates of the picture there.
struct QuadMap {
    glm::vec2 origin, right, up;  // screen: corner 0, edge to corner 1, edge to corner 3
    glm::vec4 uv;                 // atlas u0, v0 (top), u1, v1 (bottom) of the part shown
    UiVertex At(glm::vec2 st) const {
        return {origin + right * st.x + up * st.y,
                {uv.x + (uv.z - uv.x) * st.x, uv.w + (uv.y - uv.w) * st.y}};
    }
};

glm::vec2 Direction(float degrees) {
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    return {std::cos(r), std::sin(r)};
}

// The radial fill's centre and starting angle (degrees, counter-clockwise from +s) in the unit
// square, and the angle the full fill sweeps.
void RadialFrame(const UiCommand& c, glm::vec2& centre, float& start, float& sweep) {
    const int o = std::clamp(c.fillOrigin, 0, 3);
    switch (c.fillMethod) {
        case FillMethod::Radial90: {
            static constexpr glm::vec2 kCorner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            // Clockwise from each corner starts along the edge that turns into the square clockwise.
            static constexpr float kClockwiseStart[4] = {90.0f, 0.0f, 270.0f, 180.0f};
            centre = kCorner[o];
            sweep = 90.0f;
            start = c.fillClockwise ? kClockwiseStart[o] : kClockwiseStart[o] - 90.0f;
            return;
        }
        case FillMethod::Radial180: {
            static constexpr glm::vec2 kEdge[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static constexpr float kClockwiseStart[4] = {180.0f, 90.0f, 0.0f, 270.0f};
            centre = kEdge[o];
            sweep = 180.0f;
            start = c.fillClockwise ? kClockwiseStart[o] : kClockwiseStart[o] - 180.0f;
            return;
        }
        default: {
            static constexpr float kStart[4] = {270.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
            centre = {0.5f, 0.5f};
            sweep = 360.0f;
            start = kStart[o];
            return;
        }
    }
}

// The shown parts of a filled quad, as convex pieces in unit-square coordinates.
std::vector<std::vector<glm::vec2>> FillPieces(const UiCommand& c) {
    const std::vector<glm::vec2> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const float t = c.filled ? std::clamp(c.fillAmount, 0.0f, 1.0f) : 1.0f;
    if (t >= 1.0f) return {square};
    if (t <= 0.0f) return {};
    if (c.fillMethod == FillMethod::Horizontal) {
        const float a = c.fillOrigin == 1 ? 1.0f - t : 0.0f, b = c.fillOrigin == 1 ? 1.0f : t;
        return {{{a, 0}, {b, 0}, {b, 1}, {a, 1}}};
    }
    if (c.fillMethod == FillMethod::Vertical) {
        const float a = c.fillOrigin == 1 ? 1.0f - t : 0.0f, b = c.fillOrigin == 1 ? 1.0f : t;
        return {{{0, a}, {1, a}, {1, b}, {0, b}}};
    }
    glm::vec2 centre;
    float start = 0.0f, sweep = 0.0f;
    RadialFrame(c, centre, start, sweep);
    // The swept angle from the start, counter-clockwise positive, in wedges of at most 90 degrees:
    // each wedge is convex, and its corner points (far outside the square) are then cut to it.
    const float total = (c.fillClockwise ? -1.0f : 1.0f) * sweep * t;
    const int wedges = std::max(1, static_cast<int>(std::ceil(std::abs(total) / 90.0f - 1e-4f)));
    constexpr float kFar = 4.0f;  // beyond every corner of the unit square from any centre
    std::vector<std::vector<glm::vec2>> pieces;
    for (int w = 0; w < wedges; ++w) {
        const float a0 = start + total * static_cast<float>(w) / static_cast<float>(wedges);
        const float a1 = start + total * static_cast<float>(w + 1) / static_cast<float>(wedges);
        std::vector<glm::vec2> wedge = {centre, centre + kFar * Direction(a0),
                                        centre + kFar * Direction((a0 + a1) * 0.5f),
                                        centre + kFar * Direction(a1)};
        if (total < 0.0f) std::reverse(wedge.begin() + 1, wedge.end());
        // Square cut by the wedge's two straight sides; the far arc chord lies outside the square.
        Polygon poly;
        for (glm::vec2 p : square)
            poly.push_back({p, p});
        Polygon scratch;
        for (size_t i = 0; i < wedge.size() && poly.size() >= 3; ++i)
            CutByLine(poly, wedge[i], wedge[(i + 1) % wedge.size()], scratch);
        if (poly.size() < 3) continue;
        std::vector<glm::vec2> piece;
        for (const UiVertex& v : poly)
            piece.push_back(v.position);
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

class Emitter {
public:
    Emitter(UiDrawList& out, const UiArt& art, std::set<std::string>* reported)
        : out_(out), art_(art), reported_(reported) {}

    void PushClip(const UiCommand& c) {
        std::array<glm::vec2, 4> quad = c.corners;
        if (std::abs(SignedArea(quad)) <= 0.0f) {  // given by its bounds only
            quad = {c.clip.min, glm::vec2(c.clip.max.x, c.clip.min.y), c.clip.max,
                    glm::vec2(c.clip.min.x, c.clip.max.y)};
        }
        clips_.push_back(quad);
    }
    void PopClip() {
        if (!clips_.empty()) clips_.pop_back();
    }

    void Quad(const UiCommand& c) {
        if (c.colour.w <= 0.0f) return;
        AtlasRegion region;
        if (c.kind == UiCommandKind::Image && art_.sprite) region = art_.sprite(c.sprite);
        if (c.kind == UiCommandKind::Image && !region.valid() && reported_ != nullptr &&
            reported_->insert(c.sprite).second) {
            Platform::Log::Error(
                "UI: no atlas image named '{}'; drawn as a plain quad (paint it into the atlas at start-up "
                "or "
                "fix the sprite name)",
                c.sprite);
        }
        // The command's part of the region, in atlas coordinates.
        const glm::vec4 r = region.uv, s = c.uv;
        const glm::vec4 uv{r.x + (r.z - r.x) * s.x, r.y + (r.w - r.y) * s.y, r.x + (r.z - r.x) * s.z,
                           r.y + (r.w - r.y) * s.w};
        const QuadMap map{c.corners[0], c.corners[1] - c.corners[0], c.corners[3] - c.corners[0], uv};
        for (const auto& piece : FillPieces(c)) {
            poly_.clear();
            for (glm::vec2 st : piece)
                poly_.push_back(map.At(st));
            Emit(region, c.colour);
        }
    }

    void Text(const UiCommand& c) {
        if (c.text.empty() || c.colour.w <= 0.0f) return;
        const glm::vec2 anchor = (c.corners[0] + c.corners[3]) * 0.5f;  // left end of the line's middle
        if (!art_.glyphs) {
            if (c.shadowColour.w > 0.0f) Line(anchor + c.shadowOffset, c, Faded(c.shadowColour, c.colour.w));
            out_.AddText(anchor, c.text, c.fontSize, c.colour, TextAlign::Left);
            return;
        }
        glyphs_.clear();
        art_.glyphs(c.text, c.fontSize, glyphs_);
        // The line's own axes on the screen (a turned or mirrored label turns its glyphs).
        const auto unit = [](glm::vec2 v, glm::vec2 fallback) {
            const float len = glm::length(v);
            return len > 0.0f ? v / len : fallback;
        };
        const glm::vec2 x = unit(c.corners[1] - c.corners[0], {1, 0});
        const glm::vec2 y = unit(c.corners[3] - c.corners[0], {0, 1});
        auto drawAt = [&](glm::vec2 offset, const Colour& colour) {
            for (const GlyphQuad& g : glyphs_) {
                const glm::vec2 o = anchor + offset;
                poly_ = {{o + x * g.min.x + y * g.min.y, {g.uv.x, g.uv.w}},
                         {o + x * g.max.x + y * g.min.y, {g.uv.z, g.uv.w}},
                         {o + x * g.max.x + y * g.max.y, {g.uv.z, g.uv.y}},
                         {o + x * g.min.x + y * g.max.y, {g.uv.x, g.uv.y}}};
                AtlasRegion glyph;
                glyph.rect = {0, 0, 1, 1};  // any valid region: the polygon carries the coordinates
                glyph.uv = g.uv;
                Emit(glyph, colour);
            }
        };
        if (c.shadowColour.w > 0.0f) drawAt(c.shadowOffset, Faded(c.shadowColour, c.colour.w));
        if (c.outlineWidth > 0.0f && c.outlineColour.w > 0.0f) {
            // Thicker outlines need more copies round the circle to stay round.
            const int copies = c.outlineWidth > 3.0f ? 16 : 8;
            for (int i = 0; i < copies; ++i) {
                const float a = 360.0f * static_cast<float>(i) / static_cast<float>(copies);
                drawAt(Direction(a) * c.outlineWidth, Faded(c.outlineColour, c.colour.w));
            }
        }
        drawAt({0, 0}, c.colour);
    }

private:
    static Colour Faded(Colour colour, float opacity) {
        colour.w *= opacity;
        return colour;
    }
    void Line(glm::vec2 anchor, const UiCommand& c, const Colour& colour) {
        out_.AddText(anchor, c.text, c.fontSize, colour, TextAlign::Left);
    }
    void Emit(const AtlasRegion& region, const Colour& colour) {
        for (const auto& clip : clips_) {
            if (poly_.size() < 3) break;
            CutByQuad(poly_, clip, scratch_);
        }
        out_.AddPolygon(poly_, region, colour);
    }

    UiDrawList& out_;
    const UiArt& art_;
    std::set<std::string>* reported_;
    std::vector<std::array<glm::vec2, 4>> clips_;
    Polygon poly_, scratch_;
    std::vector<GlyphQuad> glyphs_;
};

}  // namespace

void AppendToRenderList(const UiCommandList& in, UiDrawList& out, const UiArt& art,
                        std::set<std::string>* reported) {
    Emitter emit(out, art, reported);
    for (const UiCommand& c : in.commands) {
        switch (c.kind) {
            case UiCommandKind::PushClip:
                emit.PushClip(c);
                break;
            case UiCommandKind::PopClip:
                emit.PopClip();
                break;
            case UiCommandKind::Rect:
            case UiCommandKind::Image:
                emit.Quad(c);
                break;
            case UiCommandKind::Text:
                emit.Text(c);
                break;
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
    ui->SetSafeArea(registry->safeArea());
    RenderAssets* assets = world->TryGet<RenderAssets>();
    const bool font = assets != nullptr && assets->font().loaded();
    if (!measureInstalled_ && font) {
        measureInstalled_ = true;
        ui->SetTextMeasure(
            [assets](std::string_view text, float size) { return assets->font().Measure(text, size).x; });
    }
    UiArt art;
    art.sprite = [assets](std::string_view name) { return assets ? assets->image(name) : AtlasRegion{}; };
    if (font) {
        art.glyphs = [assets](std::string_view text, float pixels, std::vector<GlyphQuad>& out) {
            assets->font().Layout(text, pixels, TextAlign::Left, out);
        };
    }
    AppendToRenderList(ui->BuildDrawList(), registry->ui(), art, &reported_);
}

}  // namespace Kestrune::Engine
