// RGBA8 image storage and the one blend rule the painter uses (source over, straight alpha).
#include "engine/render/image.h"

#include <algorithm>
#include <cmath>

namespace Kestrune::Engine {

// Clamping comes before the scaling, so a channel outside 0..1 saturates instead of wrapping in
// the byte; 0.5 gives 127.5 and rounds to 128.
Rgba8 ToRgba8(const glm::vec4& color) {
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(color.x), byte(color.y), byte(color.z), byte(color.w)};
}

// A negative size becomes 0 before the buffer is sized. The vector starts zeroed, which already is
// transparent black, so the loop runs only for other fills.
Image::Image(int width, int height, Rgba8 fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) {
    if (fill != Rgba8(0, 0, 0, 0)) {
        for (size_t i = 0; i < pixels_.size(); i += 4) {
            pixels_[i] = fill.x;
            pixels_[i + 1] = fill.y;
            pixels_[i + 2] = fill.z;
            pixels_[i + 3] = fill.w;
        }
    }
}

Rgba8 Image::At(int x, int y) const {
    if (!Contains(x, y)) return {0, 0, 0, 0};
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Rgba8 color) {
    if (!Contains(x, y)) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = color.x;
    p[1] = color.y;
    p[2] = color.z;
    p[3] = color.w;
}

// Colours are weighted by alpha and divided by the resulting alpha to stay straight. White at
// coverage 0.5 over opaque black gives 128 grey, alpha 255; over a transparent pixel it stays 255
// white with alpha 128.
void Image::Blend(int x, int y, Rgba8 color, float coverage) {
    if (!Contains(x, y) || coverage <= 0.0f) return;
    const float sa = (color.w / 255.0f) * std::min(coverage, 1.0f);
    // With sa above zero, oa is above zero too, which the division below relies on.
    if (sa <= 0.0f) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    const float da = p[3] / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    for (int i = 0; i < 3; ++i) {
        const float s = color[i] / 255.0f;
        const float d = p[i] / 255.0f;
        const float o = (s * sa + d * da * (1.0f - sa)) / oa;
        p[i] = static_cast<uint8_t>(std::lround(std::clamp(o, 0.0f, 1.0f) * 255.0f));
    }
    p[3] = static_cast<uint8_t>(std::lround(std::clamp(oa, 0.0f, 1.0f) * 255.0f));
}

}  // namespace Kestrune::Engine
