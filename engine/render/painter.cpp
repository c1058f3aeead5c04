// Painter: coverage-based antialiasing. Rectangles use their exact pixel overlap, round shapes a
// signed distance one pixel wide, polygons 5 sub-scanlines per pixel row with exact horizontal spans.
#include "engine/render/painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Kestrune::Engine {

// Both edges are clamped, not just the corner: x = -10 with width 50 in a 100 pixel image becomes
// x = 0 with width 40. Drawing coordinates count from the clipped corner.
Painter::Painter(Image& image, AtlasRect area) : image_(image), area_(area) {
    // Keep the area inside the image.
    const int x0 = std::clamp(area.x, 0, image.width()), y0 = std::clamp(area.y, 0, image.height());
    const int x1 = std::clamp(area.x + area.w, 0, image.width()),
              y1 = std::clamp(area.y + area.h, 0, image.height());
    area_ = AtlasRect{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

// Shared loop of most shapes: it visits the pixels of the given bounds that lie inside the area
// and asks the callback for each one's coverage. Callback and bounds use area coordinates; the
// area's offset is added only when blending.
template <class Coverage>
void Painter::Shade(float x0, float y0, float x1, float y1, const glm::vec4& color, Coverage&& coverage) {
    // Floor and ceil widen the bounds to whole pixels, with the end exclusive: 2.25 to 3.25 visits
    // pixels 2 and 3.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int ix1 = std::min(area_.w, static_cast<int>(std::ceil(x1)));
    const int iy1 = std::min(area_.h, static_cast<int>(std::ceil(y1)));
    const Rgba8 c = ToRgba8(color);
    for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x < ix1; ++x) {
            const float cov = coverage(x, y);
            if (cov > 0.0f) image_.Blend(area_.x + x, area_.y + y, c, cov);
        }
    }
}

// Overwrites the pixels, alpha included, instead of blending, so clearing to a transparent colour
// really empties the area.
void Painter::Clear(const glm::vec4& color) {
    const Rgba8 c = ToRgba8(color);
    for (int y = 0; y < area_.h; ++y) {
        for (int x = 0; x < area_.w; ++x)
            image_.Set(area_.x + x, area_.y + y, c);
    }
}

void Painter::FillRect(float x, float y, float w, float h, const glm::vec4& color) {
    if (w <= 0.0f || h <= 0.0f) return;
    Shade(x, y, x + w, y + h, color, [&](int px, int py) {
        // The overlap per axis is the shared length of the pixel and the rectangle. From x = 2.25
        // with width 1, pixel 2 gets 0.75 and pixel 3 gets 0.25.
        const float ox = std::min(x + w, px + 1.0f) - std::max(x, static_cast<float>(px));
        const float oy = std::min(y + h, py + 1.0f) - std::max(y, static_cast<float>(py));
        return std::max(ox, 0.0f) * std::max(oy, 0.0f);
    });
}

void Painter::FillRoundedRect(float x, float y, float w, float h, float radius, const glm::vec4& color) {
    if (w <= 0.0f || h <= 0.0f) return;
    // Limiting the radius to half the shorter side keeps the inner half extents from going
    // negative; at that limit the short ends become half circles.
    const float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    const glm::vec2 centre(x + w * 0.5f, y + h * 0.5f);
    const glm::vec2 half(w * 0.5f - r, h * 0.5f - r);
    Shade(x, y, x + w, y + h, color, [&](int px, int py) {
        // Taking the absolute offset from the centre folds all four corners into one, measured
        // from the box left after shrinking by the radius.
        const glm::vec2 p = glm::abs(glm::vec2(px + 0.5f, py + 0.5f) - centre) - half;
        const float d = glm::length(glm::max(p, glm::vec2(0.0f))) + std::min(std::max(p.x, p.y), 0.0f) - r;
        // The distance is negative inside. A pixel centre on the edge gets 0.5, half a pixel
        // inside gets 1 and half a pixel outside gets 0.
        return std::clamp(0.5f - d, 0.0f, 1.0f);
    });
}

// Signed distance from p to the outline, negative inside. The length term measures outside the
// shrunken box, the min term inside it, and subtracting r moves the edge out to the rounded
// outline.
float Painter::RoundedRectDistance(glm::vec2 p, float x, float y, float w, float h, float radius) {
    const float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    const glm::vec2 centre(x + w * 0.5f, y + h * 0.5f);
    const glm::vec2 half(w * 0.5f - r, h * 0.5f - r);
    const glm::vec2 q = glm::abs(p - centre) - half;
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

void Painter::FillRoundedRectGradient(float x, float y, float w, float h, float radius, const glm::vec4& top,
                                      const glm::vec4& bottom) {
    if (w <= 0.0f || h <= 0.0f) return;
    // Row by row: each row is one colour, so it is the plain shape clipped to the row.
    const int y0 = std::max(0, static_cast<int>(std::floor(y))),
              y1 = std::min(area_.h, static_cast<int>(std::ceil(y + h)));
    for (int row = y0; row < y1; ++row) {
        // The colour is sampled at the row's centre: a height of 4 starting at y = 0 gives t =
        // 0.125, 0.375, 0.625 and 0.875.
        const float t = std::clamp((row + 0.5f - y) / h, 0.0f, 1.0f);
        const glm::vec4 c = top + (bottom - top) * t;
        // Only the bounds are limited to the row; the distance still uses the full rectangle, so
        // the corners stay round across rows.
        Shade(x, static_cast<float>(row), x + w, static_cast<float>(row + 1), c, [&](int px, int py) {
            return std::clamp(0.5f - RoundedRectDistance({px + 0.5f, py + 0.5f}, x, y, w, h, radius), 0.0f,
                              1.0f);
        });
    }
}

void Painter::StrokeRoundedRect(float x, float y, float w, float h, float radius, float thickness,
                                const glm::vec4& color) {
    if (w <= 0.0f || h <= 0.0f || thickness <= 0.0f) return;
    Shade(x, y, x + w, y + h, color, [&](int px, int py) {
        const float d = RoundedRectDistance({px + 0.5f, py + 0.5f}, x, y, w, h, radius);
        // The stroke lies inside the outline. With thickness 2, a distance of -1 gives full
        // coverage, -2 gives half at the inner edge and -3 gives none.
        return std::min(std::clamp(0.5f - d, 0.0f, 1.0f), std::clamp(d + thickness + 0.5f, 0.0f, 1.0f));
    });
}

void Painter::FillSoftRoundedRect(float x, float y, float w, float h, float radius, float blur,
                                  const glm::vec4& color) {
    if (w <= 0.0f || h <= 0.0f) return;
    // The lower limit keeps the division below away from zero and leaves a fade one pixel wide
    // when no blur is asked for.
    const float b = std::max(blur, 0.5f);
    // The fade reaches b pixels beyond the rectangle, so the bounds grow by the same amount or it
    // would be cut off.
    Shade(x - b, y - b, x + w + b, y + h + b, color, [&](int px, int py) {
        const float d = RoundedRectDistance({px + 0.5f, py + 0.5f}, x, y, w, h, radius);
        // Falls from 1 at b pixels inside the edge through 0.5 on it to 0 at b pixels outside.
        const float t = std::clamp(0.5f - d / (2.0f * b), 0.0f, 1.0f);
        return t * t * (3.0f - 2.0f * t);  // smoothstep: no visible edge to the fade
    });
}

void Painter::StrokeLine(glm::vec2 a, glm::vec2 b, float thickness, const glm::vec4& color) {
    if (thickness <= 0.0f) return;
    const float r = thickness * 0.5f;
    const glm::vec2 lo = glm::min(a, b) - r, hi = glm::max(a, b) + r;
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    Shade(lo.x, lo.y, hi.x, hi.y, color, [&](int px, int py) {
        const glm::vec2 p(px + 0.5f, py + 0.5f);
        // Finds the nearest point of the segment as a fraction of its length. The clamp gives
        // round ends, and when both points coincide t stays 0 and the line becomes a dot.
        const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        return std::clamp(0.5f - (glm::length(p - (a + ab * t)) - r), 0.0f, 1.0f);
    });
}

// Angles are in degrees from +x towards +y, so they grow clockwise on screen because rows run
// downwards. The sweep is held as a middle angle and a half width, which makes the order of a0 and
// a1 irrelevant.
void Painter::StrokeArc(float cx, float cy, float radius, float thickness, float a0, float a1,
                        const glm::vec4& color) {
    if (thickness <= 0.0f || radius <= 0.0f) return;
    const float deg = 3.14159265f / 180.0f;
    const float mid = (a0 + a1) * 0.5f * deg, half = std::abs(a1 - a0) * 0.5f * deg;
    const glm::vec2 c(cx, cy);
    const float r = thickness * 0.5f;
    const glm::vec2 e0 = c + radius * glm::vec2(std::cos(a0 * deg), std::sin(a0 * deg));
    const glm::vec2 e1 = c + radius * glm::vec2(std::cos(a1 * deg), std::sin(a1 * deg));
    const float ext = radius + r + 1.0f;
    Shade(cx - ext, cy - ext, cx + ext, cy + ext, color, [&](int px, int py) {
        const glm::vec2 p(px + 0.5f, py + 0.5f);
        const glm::vec2 d = p - c;
        float angle = std::atan2(d.y, d.x) - mid;
        // Brings the offset from the middle angle back into -180..180 degrees, so that the
        // comparison with half works across the atan2 seam. For an arc from 0 to 90, a pixel at
        // 200 degrees reads as -160, becomes -205 and wraps to 155, outside the half width of 45.
        while (angle > 3.14159265f)
            angle -= 6.2831853f;
        while (angle < -3.14159265f)
            angle += 6.2831853f;
        // Within the sweep the distance is to the circle line, elsewhere to the nearer end point,
        // which rounds the ends.
        const float dist = std::abs(angle) <= half ? std::abs(glm::length(d) - radius)
                                                   : std::min(glm::length(p - e0), glm::length(p - e1));
        return std::clamp(0.5f - (dist - r), 0.0f, 1.0f);
    });
}

void Painter::FillCircle(float cx, float cy, float radius, const glm::vec4& color) {
    if (radius <= 0.0f) return;
    Shade(cx - radius, cy - radius, cx + radius, cy + radius, color, [&](int px, int py) {
        // Distance from the pixel centre to the rim, negative inside, turned into coverage as for
        // the rounded rectangle.
        const float d = glm::length(glm::vec2(px + 0.5f - cx, py + 0.5f - cy)) - radius;
        return std::clamp(0.5f - d, 0.0f, 1.0f);
    });
}

void Painter::StrokeCircle(float cx, float cy, float radius, float thickness, const glm::vec4& color) {
    if (radius <= 0.0f || thickness <= 0.0f) return;
    // The ring grows inwards from the radius. Once the thickness exceeds the radius by half a
    // pixel, the inner test passes everywhere and the result is a full disc.
    const float inner = radius - thickness;
    Shade(cx - radius, cy - radius, cx + radius, cy + radius, color, [&](int px, int py) {
        const float dist = glm::length(glm::vec2(px + 0.5f - cx, py + 0.5f - cy));
        const float outer = std::clamp(radius - dist + 0.5f, 0.0f, 1.0f);
        const float in = std::clamp(dist - inner + 0.5f, 0.0f, 1.0f);
        return std::min(outer, in);
    });
}

// Coverage is gathered for a whole pixel row and then blended once per pixel; blending each
// sub-scanline separately would compound the alpha. Points form a closed loop, the last joined to
// the first, and fewer than three draw nothing.
void Painter::FillPolygon(std::span<const glm::vec2> points, const glm::vec4& color) {
    if (points.size() < 3) return;
    constexpr int kSub = 5;  // sub-scanlines per pixel row
    glm::vec2 lo = points[0], hi = points[0];
    for (const glm::vec2& p : points)
        lo = glm::min(lo, p), hi = glm::max(hi, p);
    const int y0 = std::max(0, static_cast<int>(std::floor(lo.y)));
    const int y1 = std::min(area_.h, static_cast<int>(std::ceil(hi.y)));
    const int x0 = std::max(0, static_cast<int>(std::floor(lo.x)));
    const int x1 = std::min(area_.w, static_cast<int>(std::ceil(hi.x)));
    if (x1 <= x0 || y1 <= y0) return;
    std::vector<float> row(static_cast<size_t>(x1 - x0));
    std::vector<float> crossings;
    const Rgba8 c = ToRgba8(color);
    for (int y = y0; y < y1; ++y) {
        std::fill(row.begin(), row.end(), 0.0f);
        for (int s = 0; s < kSub; ++s) {
            // Samples lie at 0.1, 0.3, 0.5, 0.7 and 0.9 of the pixel row.
            const float sy = y + (s + 0.5f) / kSub;
            crossings.clear();
            for (size_t i = 0; i < points.size(); ++i) {
                const glm::vec2 a = points[i], b = points[(i + 1) % points.size()];
                // An edge counts only if its ends lie on different sides of the scanline, with a
                // point exactly on it taken as above. A vertex shared by two edges is thus not
                // counted twice where the outline passes through, and horizontal edges are
                // skipped, so the division below never has a zero height.
                if ((a.y <= sy) == (b.y <= sy)) continue;
                crossings.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            std::sort(crossings.begin(), crossings.end());
            // Sorted crossings are paired as entry and exit, which is the even-odd rule: a region
            // enclosed twice by the outline stays empty.
            for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
                // Clipping the span to x0 and x1 also keeps the index into row within its bounds.
                const float a = std::max(crossings[i], static_cast<float>(x0));
                const float b = std::min(crossings[i + 1], static_cast<float>(x1));
                for (int px = static_cast<int>(std::floor(a)); px < b && px < x1; ++px) {
                    const float o = std::min(b, px + 1.0f) - std::max(a, static_cast<float>(px));
                    // Each sub-scanline adds up to a fifth. A span from 2.25 to 4 adds 0.15 to
                    // pixel 2 and 0.2 to pixel 3.
                    if (o > 0.0f) row[static_cast<size_t>(px - x0)] += o / kSub;
                }
            }
        }
        for (int x = x0; x < x1; ++x) {
            const float cov = row[static_cast<size_t>(x - x0)];
            if (cov > 0.0f) image_.Blend(area_.x + x, area_.y + y, c, cov);
        }
    }
}

// Works in two passes: all glyphs are rasterised first because centre and right alignment need the
// total width before the first one is painted. Returns that width, unclipped.
float Painter::DrawText(Font& font, std::string_view utf8, float x, float baselineY, int pixels,
                        const glm::vec4& color, TextAlign align) {
    const std::u32string text = DecodeUtf8(utf8);
    std::vector<Font::Bitmap> glyphs(text.size());
    float width = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        if (font.Rasterise(text[i], pixels, glyphs[i])) width += glyphs[i].advance;
    }
    // With x = 100 and a width of 40, the pen starts at 100, 80 or 60 for left, centre and right.
    float pen = align == TextAlign::Left ? x : align == TextAlign::Center ? x - width * 0.5f : x - width;
    const Rgba8 c = ToRgba8(color);
    // Rounded once for the whole text, so every glyph sits on the same pixel row.
    const int baseline = static_cast<int>(std::lround(baselineY));
    for (const Font::Bitmap& g : glyphs) {
        // The pen keeps its fraction and is rounded only to place a glyph, so rounding errors do
        // not add up along the text.
        const int gx = static_cast<int>(std::lround(pen)) + g.left;
        const int gy = baseline - g.top;
        for (int y = 0; y < g.height; ++y) {
            for (int xx = 0; xx < g.width; ++xx) {
                const int px = gx + xx, py = gy + y;
                // Glyph pixels bypass the shared loop and its bounds, so they are clipped to the
                // area here; the image's own check would let them spill into neighbouring pixels.
                if (px < 0 || py < 0 || px >= area_.w || py >= area_.h) continue;
                const uint8_t cov = g.coverage[static_cast<size_t>(y) * g.width + xx];
                if (cov) image_.Blend(area_.x + px, area_.y + py, c, cov / 255.0f);
            }
        }
        pen += g.advance;
    }
    return width;
}

}  // namespace Kestrune::Engine
