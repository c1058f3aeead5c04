// UiImage (named apart from the renderer's pixel Image): a solid colour rectangle or a region of the
// painter's atlas, tinted by its colour, optionally filled to a fraction (a progress bar, a radial timer).
#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace Kestrune::Engine {

// A named region of the painter's atlas and its size in canvas units at native size.
struct Sprite {
    std::string name;                      // empty: no picture (solid colour)
    glm::vec2 nativeSize{0.0f};            // canvas units (one per atlas pixel)
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // part of the region to show (u0, v0 top, u1, v1 bottom)
    // Nine-slice borders in atlas pixels (left, bottom, right, top): a sliced image keeps these
    // strips at their size (times UiImage::borderScale) and stretches only the middle. All 0: none.
    glm::vec4 border{0.0f};
    bool operator==(const Sprite&) const = default;
};

// Simple stretches the whole picture over the element; Sliced keeps the sprite's borders (corners
// of a rounded panel) at their size at any element size.
enum class ImageType : uint8_t { Simple, Sliced };

class UiImage : public Graphic {
public:
    Sprite sprite;
    ImageType type = ImageType::Simple;
    float borderScale = 1.0f;  // canvas units per border pixel of a sliced sprite, default 1
    bool filled = false;       // simple images only  // draw only fillAmount of the image
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;  // 0..1, default 1
    int fillOrigin = 0;       // see FillMethod
    bool fillClockwise = true;

    // Sizes the element to the sprite's native size: its nativeSize, else the size of its atlas
    // region in the world's renderer (one atlas pixel per canvas unit); nothing without either.
    void SetNativeSize();
    void SetFillAmount(float amount);

    void Emit(UiCommandList& out, const UiEmitContext& context) const override;
};

}  // namespace Kestrune::Engine
