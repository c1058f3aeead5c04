// Text: a label with a font size, colour, alignment, word wrapping and an outline that keeps it
// legible over the 3-D view. Widths come from the UiSystem's measuring function (the renderer's
// painter installs the real one; tests install a fixed-width one), so wrapping needs no fonts.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/graphic.h"

namespace Kestrune::Engine {

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    Text(const Text&) = default;

    std::string text;
    float fontSize = 36.0f;    // canvas units, default 36
    float lineSpacing = 1.2f;  // line height in font sizes, default 1.2
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wrap = true;  // break lines at spaces to fit the width
    Colour outlineColour{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;                    // canvas units, 0: no outline
    Colour shadowColour{0.0f, 0.0f, 0.0f, 0.0f};  // a copy beneath the text; opacity 0: none
    glm::vec2 shadowOffset{0.0f, -4.0f};          // canvas units, default 4 down

    void SetText(std::string value) { text = std::move(value); }
    // The lines as drawn: explicit line breaks kept, long lines broken at spaces when wrap is
    // set (a single word longer than the width stays whole on its own line).
    std::vector<std::string> Lines() const;
    // Width of the widest line and the height of all lines (canvas units).
    glm::vec2 preferredSize() const;

    void Emit(UiCommandList& out, const UiEmitContext& context) const override;
};

}  // namespace Kestrune::Engine
