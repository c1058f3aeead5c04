// Canvas: the top of a tree of interface elements drawn in screen space. A top-level canvas is
// laid out on the 1080 x 1920 reference screen scaled to the window: portrait windows use the
// whole window (the canvas grows along the longer side), landscape windows show a centred
// portrait column no wider than maxAspect and leave bars at the sides. A disabled canvas is
// neither drawn nor hit. A canvas inside another canvas draws as part of it but can be
// switched off on its own. A top-level canvas is laid out in the screen's safe area (the screen
// less the banner ad across its bottom, engine/safe_area.h), so an element anchored to the bottom
// sits on the banner's top edge; the banner itself, and what is drawn over it, use the whole screen.
#pragma once

#include "engine/component.h"
#include "engine/safe_area.h"
#include "engine/ui/ui_types.h"

namespace Kestrune::Engine {

// How a canvas maps to the window: screen = offset + canvasPoint * scale.
struct CanvasScale {
    float scale = 1.0f;      // screen pixels per canvas unit
    glm::vec2 offset{0.0f};  // screen pixels of the canvas's bottom-left corner
    glm::vec2 size{0.0f};    // canvas units covered

    glm::vec2 ToScreen(glm::vec2 canvasPoint) const { return offset + canvasPoint * scale; }
    glm::vec2 ToCanvas(glm::vec2 screenPoint) const { return (screenPoint - offset) / scale; }
};

// reference: canvas units of the design (1080 x 1920); maxAspect: widest width / height shown
// before bars appear, default 0.75 (a 3:4 tablet still fills its screen); safe: the part of the
// screen laid out in (the rest is left to the view that covers it).
CanvasScale ComputeCanvasScale(glm::vec2 screenPixels, glm::vec2 reference = {1080.0f, 1920.0f},
                               float maxAspect = 0.75f, const SafeArea& safe = {});

class Canvas : public Component {
public:
    static constexpr bool kDisallowMultiple = true;

    glm::vec2 referenceResolution{1080.0f, 1920.0f};  // canvas units
    float maxAspect = 0.75f;                          // width / height, see above
    // Among top-level canvases, higher ones are drawn later (on top) and hit first; equal
    // orders keep hierarchy order.
    int sortingOrder = 0;
    // true: laid out in the screen's safe area; false: on the whole screen (the banner, a
    // full-screen video over it).
    bool fitSafeArea = true;

    // True when no canvas above this one in the hierarchy.
    bool isRootCanvas() const;
    // The mapping for the current window size (from the world's UiSystem).
    CanvasScale scale() const;

    void Awake() override;
    // The world's UiSystem keeps a list of enabled canvases, so drawing and hit tests never walk
    // the whole world (a level has thousands of objects and a handful of canvases).
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Kestrune::Engine
