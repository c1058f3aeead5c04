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
    PushClip,  // following commands are clipped to the quad `corners` (and to every outer clip)
    PopClip,   // ends the innermost PushClip
};

// How a filled image shows only part of itself (the fill amount of a progress bar or a timer).
// Radial fills sweep an angle about a centre, measured in the image's own rectangle taken as a
// unit square (so on a square image the angle is the true one):
//   Radial90:  centre at a corner (origin 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right),
//              sweeping the quarter turn that covers the image;
//   Radial180: centre at the middle of an edge (origin 0 bottom, 1 left, 2 top, 3 right), sweeping
//              the half turn over the image;
//   Radial360: centre in the middle, starting from the middle of an edge (origin 0 bottom,
//              1 right, 2 top, 3 left).
// Clockwise is as seen on the screen (from the bottom edge, clockwise goes left first).
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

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
    int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: see FillMethod
    bool fillClockwise = true;  // radial only

    // Text: the text is drawn from the left edge of its box (already aligned by the toolkit, whose
    // width measure gave the box), vertically centred in the box, which is one line high.
    std::string text;
    float fontSize = 0.0f;  // screen pixels
    Colour outlineColour{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;                    // screen pixels, 0: no outline
    Colour shadowColour{0.0f, 0.0f, 0.0f, 0.0f};  // a copy drawn beneath, offset; opacity 0: none
    glm::vec2 shadowOffset{0.0f};                 // screen pixels

    // PushClip: the axis-aligned bounds of the clip quad (corners holds the quad itself).
    UiBounds clip;
};

struct UiCommandList {
    std::vector<UiCommand> commands;
    void Clear() { commands.clear(); }
};

}  // namespace Kestrune::Engine
