// PointerTarget: the base of interface elements that react to the pointer (buttons, sliders,
// scroll areas). The UiSystem sends the topmost one under the pointer its press, drag and
// release; a drag that the pressed element does not want goes to the nearest ancestor that does
// (a row's button inside a scroll list lets the list scroll).
#pragma once

#include "engine/component.h"
#include "engine/ui/ui_types.h"

namespace Kestrune::Engine {

struct PointerEvent {
    glm::vec2 screenPosition{0.0f};  // screen pixels
    glm::vec2 position{0.0f};        // canvas units of the element's canvas
    glm::vec2 delta{0.0f};           // canvas units moved since the last event
    glm::vec2 pressPosition{0.0f};   // canvas units where the press began
    float unscaledDeltaTime = 0.0f;  // seconds of real time of this frame
};

class PointerTarget : public Component {
public:
    // Whether this element takes drags (a scroll area, a slider); others pass them up.
    virtual bool handlesDrag() const { return false; }
    // Whether it reacts now (a non-interactive button still stops the pointer but ignores it).
    virtual bool acceptsPointer() const { return true; }

    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    // Release after a press; click follows when the pointer is released over the element
    // without having dragged.
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    // The press went to a drag handler above, or the element went away mid-press.
    virtual void OnPointerCancel() {}

protected:
    PointerTarget() = default;
    PointerTarget(const PointerTarget&) = default;
};

}  // namespace Kestrune::Engine
