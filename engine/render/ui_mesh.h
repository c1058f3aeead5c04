// The UI pass's triangles from the UI draw list: exact polygons as fans with their own texture
// coordinates, rectangles and text lines of overlays as quads and glyph quads. Screen pixels. The
// GL renderer draws the result in one call; it is plain data, so what the UI pass draws is tested
// without GL.
#pragma once

#include <vector>

#include "engine/render/render_frame.h"
#include "engine/render/ui_draw_list.h"

namespace Kestrune::Engine {

class RenderAssets;

// Appends triangles (three vertices each) for every command of `list`, in order. Without assets
// (or without a loaded font) text lines add nothing.
void AppendUiTriangles(const UiDrawList& list, RenderAssets* assets, std::vector<QuadVertex>& out);

}  // namespace Kestrune::Engine
