// The UI toolkit's output for the renderer: a flat list of draw commands in drawing order (later
// ones on top), all in screen pixels (origin bottom-left, y up). The toolkit decides what is
// drawn and where; the renderer only turns the commands into triangles and glyphs.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/ui/ui_types.h"

namespace Kestrune::Engine {

enum class UiCommandKind : uint8_t {
    Rect,      // solid colour quad
    Image,     // a region of the painter's atlas, tinted by colour
    Text,      // one line of text
    PushClip,  // following commands are clipped to `clip` (intersected with any outer clip)
    PopClip,   // ends the innermost PushClip
};

// How a filled image shows only part of itself (the fill amount of a progress bar or a timer).
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

enum class TextAlignment : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct UiCommand {
    UiCommandKind kind = UiCommandKind::Rect;
    // Corners of the quad: bottom-left, bottom-right, top-right, top-left of the element after
    // its scale and rotation. For Text, the box of the line (see text below).
    std::array<glm::vec2, 4> corners{};
    Colour colour{1.0f};

    // Image: the atlas region's name and the part of the region to sample (0..1 of the region).
    std::string sprite;
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1
    bool filled = false;                   // only fillAmount of the image is drawn
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;  // 0..1
    int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right,
                         // 2 top, 3 left
    bool fillClockwise = true;  // radial only

    // Text: the text is drawn from the left edge of its box (already aligned by the toolkit, whose
    // width measure gave the box), vertically centred in the box, which is one line high.
    std::string text;
    float fontSize = 0.0f;  // screen pixels
    Colour outlineColour{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;  // screen pixels, 0: no outline

    // PushClip: the clip rectangle (axis-aligned bounds of the clipping element).
    UiBounds clip;
};

struct UiCommandList {
    std::vector<UiCommand> commands;
    void Clear() { commands.clear(); }
};

}  // namespace Kestrune::Engine
