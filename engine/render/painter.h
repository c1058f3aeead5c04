// The 2-D painter: antialiased shapes and text drawn on the CPU into an RGBA8 image (an atlas
// region or a whole image). Icons and card faces are made with it at start-up, so the game ships
// no binary pictures. Coordinates are pixels from the top-left of the area, y down.
#pragma once

#include <glm/glm.hpp>

#include <span>
#include <string_view>

#include "engine/render/font.h"
#include "engine/render/image.h"

namespace Kestrune::Engine {

class Painter {
public:
    // Paints into `area` of `image` only (clipped to it).
    Painter(Image& image, AtlasRect area);
    explicit Painter(Image& image) : Painter(image, AtlasRect{0, 0, image.width(), image.height()}) {}

    int width() const { return area_.w; }
    int height() const { return area_.h; }

    // Replaces every pixel of the area (no blending).
    void Clear(const glm::vec4& color);
    void FillRect(float x, float y, float w, float h, const glm::vec4& color);
    // radius: pixels, clamped to half the shorter side
    void FillRoundedRect(float x, float y, float w, float h, float radius, const glm::vec4& color);
    void FillCircle(float cx, float cy, float radius, const glm::vec4& color);
    // A ring of `thickness` pixels whose outer edge has `radius`.
    void StrokeCircle(float cx, float cy, float radius, float thickness, const glm::vec4& color);
    // A rounded rectangle shaded from `top` at its top edge to `bottom` at its bottom edge.
    void FillRoundedRectGradient(float x, float y, float w, float h, float radius, const glm::vec4& top,
                                 const glm::vec4& bottom);
    // The outline of a rounded rectangle, `thickness` pixels inside its edge.
    void StrokeRoundedRect(float x, float y, float w, float h, float radius, float thickness,
                           const glm::vec4& color);
    // A rounded rectangle whose edge fades out over `blur` pixels on both sides (a soft shadow).
    void FillSoftRoundedRect(float x, float y, float w, float h, float radius, float blur,
                             const glm::vec4& color);
    // A straight stroke from a to b with round ends.
    void StrokeLine(glm::vec2 a, glm::vec2 b, float thickness, const glm::vec4& color);
    // Part of a ring centred on the circle of `radius`, from angle a0 to a1 (degrees, clockwise
    // from +x as y points down), round ends.
    void StrokeArc(float cx, float cy, float radius, float thickness, float a0, float a1,
                   const glm::vec4& color);
    // Any simple or self-crossing polygon (even-odd rule); fewer than three points draw nothing.
    void FillPolygon(std::span<const glm::vec2> points, const glm::vec4& color);
    // Text of `pixels` height with its baseline at y; x is the left edge, the centre or the right
    // edge (align). Returns the width drawn.
    float DrawText(Font& font, std::string_view utf8, float x, float baselineY, int pixels,
                   const glm::vec4& color, TextAlign align = TextAlign::Left);

private:
    // Blends `color` with coverage(px, py) at every pixel of the box (area coordinates, clipped).
    template <class Coverage>
    void Shade(float x0, float y0, float x1, float y1, const glm::vec4& color, Coverage&& coverage);
    // Signed distance (pixels, negative inside) of a pixel centre to a rounded rectangle.
    static float RoundedRectDistance(glm::vec2 p, float x, float y, float w, float h, float radius);

    Image& image_;
    AtlasRect area_;
};

}  // namespace Kestrune::Engine
