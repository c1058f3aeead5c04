// UI triangles: fans for polygons, two triangles for each rectangle and glyph.
#include "engine/render/ui_mesh.h"

#include "engine/render/render_assets.h"

namespace Kestrune::Engine {

namespace {

uint32_t Pack(const glm::vec4& c) {
    return PackRgba8(ToRgba8(c));
}

// uv holds left, top, right, bottom, with v growing downwards while screen y grows upwards. The
// bottom corners therefore take uv.w and the top ones uv.y; swapping them would flip the picture.
// Both triangles wind the same way.
void PushRect(std::vector<QuadVertex>& out, glm::vec2 lo, glm::vec2 hi, const glm::vec4& uv, uint32_t color) {
    const QuadVertex bl{{lo, 0.0f}, {uv.x, uv.w}, color};
    const QuadVertex br{{hi.x, lo.y, 0.0f}, {uv.z, uv.w}, color};
    const QuadVertex tr{{hi, 0.0f}, {uv.z, uv.y}, color};
    const QuadVertex tl{{lo.x, hi.y, 0.0f}, {uv.x, uv.y}, color};
    out.insert(out.end(), {bl, br, tr, bl, tr, tl});
}

}  // namespace

void AppendUiTriangles(const UiDrawList& list, RenderAssets* assets, std::vector<QuadVertex>& out) {
    const glm::vec4 white = assets ? assets->atlas().white().uv : glm::vec4(0.0f);
    // Solid polygons sample this single point at every corner, so filtering stays away from the
    // edge of the white region.
    const glm::vec2 whiteCentre{(white.x + white.z) * 0.5f, (white.y + white.w) * 0.5f};
    std::vector<GlyphQuad> glyphs;
    for (const UiDrawList::Command& c : list.commands()) {
        const uint32_t color = Pack(c.color);
        // Checked before the kind, because a polygon's rect is only its bounds; falling through to
        // the switch would draw that box as well.
        if (c.vertexCount >= 3) {
            const auto polygon = list.polygon(c);
            const bool solid = c.kind != UiDrawList::Kind::Image;
            auto vertex = [&](const UiVertex& v) {
                return QuadVertex{{v.position, 0.0f}, solid ? whiteCentre : v.uv, color};
            };
            // A fan around corner 0, which covers the shape correctly only because it is convex.
            // Five corners give (0,1,2), (0,2,3) and (0,3,4): three triangles, nine vertices.
            for (size_t i = 1; i + 1 < polygon.size(); ++i) {
                out.push_back(vertex(polygon[0]));
                out.push_back(vertex(polygon[i]));
                out.push_back(vertex(polygon[i + 1]));
            }
            continue;
        }
        switch (c.kind) {
            case UiDrawList::Kind::Solid:
            case UiDrawList::Kind::Image: {
                // An image command without a valid region falls back to white and shows as a plain
                // rectangle in its colour.
                const glm::vec4 uv =
                    c.kind == UiDrawList::Kind::Image && c.image.valid() ? c.image.uv : white;
                PushRect(out, c.rect.min, c.rect.min + c.rect.size, uv, color);
                break;
            }
            case UiDrawList::Kind::Text: {
                if (assets == nullptr || !assets->font().loaded()) break;
                // One buffer serves all text lines: clearing drops the previous line's quads but
                // keeps the storage.
                glyphs.clear();
                assets->font().Layout(c.text, c.pixels, c.align, glyphs);
                // Glyph quads are relative to the anchor, so it is added to both corners to reach
                // screen pixels.
                for (const GlyphQuad& g : glyphs)
                    PushRect(out, c.anchor + g.min, c.anchor + g.max, g.uv, color);
                break;
            }
        }
    }
}

}  // namespace Kestrune::Engine
