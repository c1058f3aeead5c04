// RGBA8 images in memory (the painter draws into them, the atlas is one) and the rectangles that
// name a place in the atlas. Row 0 is the top row, as in PNG files; texture coordinate v = 0 is row 0.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace Kestrune::Engine {

// A colour of four bytes, straight (not premultiplied) alpha.
using Rgba8 = glm::u8vec4;

// 0..1 floats to bytes, clamped and rounded.
Rgba8 ToRgba8(const glm::vec4& color);
// Bytes packed as they lie in memory (r first), for vertex colours.
inline uint32_t PackRgba8(const Rgba8& c) {
    return static_cast<uint32_t>(c.x) | (static_cast<uint32_t>(c.y) << 8) |
           (static_cast<uint32_t>(c.z) << 16) | (static_cast<uint32_t>(c.w) << 24);
}

class Image {
public:
    Image() = default;
    Image(int width, int height, Rgba8 fill = {0, 0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    const uint8_t* data() const { return pixels_.data(); }
    uint8_t* data() { return pixels_.data(); }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Pixel at (x, y); outside the image: transparent black.
    Rgba8 At(int x, int y) const;
    // Sets a pixel; outside the image it does nothing.
    void Set(int x, int y, Rgba8 color);
    // Source-over blend of `color` with extra coverage 0..1 (antialiased edges).
    void Blend(int x, int y, Rgba8 color, float coverage);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

// Pixels of an image: x, y of the top-left corner, width and height.
struct AtlasRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const AtlasRect&) const = default;
};

// A place in the texture atlas: its pixels and its texture coordinates (u0, v0 top-left, u1, v1
// bottom-right). The default region is empty (uv all zero).
struct AtlasRegion {
    AtlasRect rect;
    glm::vec4 uv{0.0f};
    bool valid() const { return rect.w > 0 && rect.h > 0; }
};

}  // namespace Kestrune::Engine
