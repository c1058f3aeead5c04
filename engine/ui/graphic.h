// Graphic: the base of every visible interface element (images, text labels). It has a colour,
// a tint that buttons set for their pressed and disabled looks, and whether it catches the
// pointer. Drawing is a list of commands (UiCommandList), so behaviour is tested without GL.
#pragma once

#include "engine/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_command_list.h"

namespace Kestrune::Engine {

class UiSystem;
struct CanvasScale;

// What a graphic needs to emit its commands: its layout and the canvas's mapping to the window.
struct UiEmitContext {
    const UiLayout& layout;
    const CanvasScale& canvas;
    const UiSystem& ui;
};

class Graphic : public Component {
public:
    Colour colour{1.0f};
    // Multiplies colour when drawn; set by a Selectable for its state (pressed, disabled).
    Colour tint{1.0f};
    // Whether the pointer stops on this graphic (a panel behind buttons stops presses from
    // reaching the game beneath; labels let them through by default).
    bool raycastTarget = true;

    float opacity() const { return colour.w; }
    void SetOpacity(float a) { colour.w = a; }
    Colour drawnColour() const { return colour * tint; }

    // Appends this graphic's commands.
    virtual void Emit(UiCommandList& out, const UiEmitContext& context) const = 0;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
};

// The four corners (bottom-left, bottom-right, top-right, top-left) of a rectangle of an
// element's own space, in screen pixels.
std::array<glm::vec2, 4> ScreenCorners(const UiBounds& rect, const UiLayout& layout,
                                       const CanvasScale& canvas);

}  // namespace Kestrune::Engine
