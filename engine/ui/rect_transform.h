// RectTransform: an interface element's rectangle, laid out inside its parent's rectangle by
// anchors, pivot, size and position. The element's position is its object's local position
// (x, y): so the engine's move tweens move interface elements too, and its scale and rotation
// about z turn and scale the element about its pivot. Units are canvas units (reference pixels).
#pragma once

#include "engine/component.h"
#include "engine/ui/ui_types.h"

namespace Kestrune::Engine {

class Canvas;

// Where an element sits: its rectangle in its own space (origin at its pivot) and the map from
// that space to its canvas.
struct UiLayout {
    UiBounds rect;
    Affine2 toCanvas;
};

class RectTransform : public Component {
public:
    static constexpr bool kDisallowMultiple = true;

    // Corners of the anchor rectangle, as fractions of the parent's rectangle (0..1). Equal
    // anchors pin the element to a point; different ones stretch it with the parent.
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    // The point of the element (fractions of its own size) that its position places and that
    // it scales and turns about.
    glm::vec2 pivot{0.5f};
    // Size beyond the anchor rectangle: the size itself for pinned anchors (canvas units).
    glm::vec2 sizeDelta{100.0f};
    // Children are drawn and hit only inside this rectangle (the viewport of a scroll area).
    bool clipChildren = false;

    // Offset of the pivot from the anchors' reference point: the object's local position x, y.
    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);

    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Stretches over the whole parent, inset by `margin` canvas units on every side.
    void Stretch(float margin = 0.0f);

    // The element's size in canvas units, after the anchors (before its own scale).
    glm::vec2 size() const { return layout().rect.size(); }
    // Sets sizeDelta so that the size becomes `size` with the current anchors.
    void SetSize(glm::vec2 size);
    // Own-space rectangle (origin at the pivot).
    UiBounds rect() const { return layout().rect; }
    // The rectangle in the parent's space, ignoring this element's own scale and rotation.
    UiBounds rectInParent() const;

    // Layout from the parent's layout (what the draw walk uses), and from scratch.
    UiLayout LayoutIn(const UiLayout& parent) const;
    UiLayout layout() const;

    // The element's parent rectangle, or null at the top of a canvas.
    RectTransform* parentRect() const;
    // The top-level canvas this element draws in, or null when it is in none.
    Canvas* rootCanvas() const;

    // Whether a point in canvas units lies on the element (and inside every clipping ancestor).
    bool ContainsCanvasPoint(glm::vec2 canvasPoint) const;
};

}  // namespace Kestrune::Engine
