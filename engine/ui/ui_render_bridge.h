// Hands the toolkit's commands to the renderer's UI draw list (engine/render/ui_draw_list.h) as
// exact convex polygons: every quad by its four corners (the element's scale and rotation and its
// parents'), horizontal, vertical and radial fills cut out of the quad, text as one quad per glyph
// along the line's own axes (so turned and scaled labels turn and scale), and everything cut to the
// clip quads of the clipping elements around it (nested clips intersect), with the texture
// coordinates moved with every cut edge. Outlines are the glyphs drawn around themselves in the
// outline colour, shadows a copy beneath at an offset.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/ui_command_list.h"

namespace Kestrune::Engine {

using SpriteLookup = std::function<AtlasRegion(std::string_view name)>;
// Glyph quads of one line of `text` at `pixels` high: x = 0 at its left edge, y = 0 on its middle.
using GlyphLayout = std::function<void(std::string_view text, float pixels, std::vector<GlyphQuad>& out)>;

// Where the bridge finds pictures and glyphs. Without a glyph layout, text goes to the draw list
// as plain text lines (unclipped, unturned), for overlays and tests without a font.
struct UiArt {
    SpriteLookup sprite;
    GlyphLayout glyphs;
};

// Appends `in` to `out`. Images whose sprite the lookup does not know are drawn as solid polygons
// of their colour, with one error line per unknown name (remembered in `reported`).
void AppendToRenderList(const UiCommandList& in, UiDrawList& out, const UiArt& art,
                        std::set<std::string>* reported = nullptr);

// Made by the UiSystem once the world has a renderer: each frame, after the other components'
// LateUpdate has run where it could, it builds the toolkit's draw list and appends it to the
// renderer's, and it gives the toolkit the renderer's screen size and font measure.
class UiPresenter : public Component {
public:
    void LateUpdate() override;

private:
    std::set<std::string> reported_;
    bool measureInstalled_ = false;
};

}  // namespace Kestrune::Engine
