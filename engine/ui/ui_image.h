// UiImage (named apart from the renderer's pixel Image): a solid colour rectangle or a region of the
// painter's atlas, tinted by its colour, optionally filled to a fraction (a progress bar, a radial timer).
#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace Kestrune::Engine {

// A named region of the painter's atlas and its size in canvas units at native size.
struct Sprite {
    std::string name;                      // empty: no picture (solid colour)
    glm::vec2 nativeSize{0.0f};            // canvas units
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // part of the region to show (u0, v0, u1, v1)
};

class UiImage : public Graphic {
public:
    Sprite sprite;
    bool filled = false;  // draw only fillAmount of the image
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;  // 0..1, default 1
    int fillOrigin = 0;       // see UiCommand::fillOrigin
    bool fillClockwise = true;

    // Sizes the element to the sprite's native size: its nativeSize, else the size of its atlas
    // region in the world's renderer (one atlas pixel per canvas unit); nothing without either.
    void SetNativeSize();
    void SetFillAmount(float amount);

    void Emit(UiCommandList& out, const UiEmitContext& context) const override;
};

}  // namespace Kestrune::Engine
