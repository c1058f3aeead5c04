// Hands the toolkit's commands to the renderer's UI draw list (engine/render/ui_draw_list.h),
// which draws axis-aligned solid and image quads and left/centre/right-aligned text. What that
// list cannot say is resolved here: clip rectangles are applied on the CPU (quads cut with their
// texture coordinates, text lines outside dropped), horizontal and vertical fills become a cut
// quad, outlines become the text drawn eight times around itself in the outline colour. Turned
// elements are drawn by their bounds and radial fills as full images until the renderer takes
// corners and fills.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/ui_command_list.h"

namespace Kestrune::Engine {

using SpriteLookup = std::function<AtlasRegion(std::string_view name)>;

// Appends `in` to `out`. Images whose sprite the lookup does not know are drawn as solid quads
// of their colour, with one error line per unknown name (remembered in `reported`).
void AppendToRenderList(const UiCommandList& in, UiDrawList& out, const SpriteLookup& findSprite,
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
