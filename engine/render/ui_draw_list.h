// The UI draw list: what the screen-space pass draws on top of the world this frame, in the order
// added (later on top). Screen pixels, origin at the bottom-left, y up. The UI toolkit (or any
// overlay, such as toasts) fills it each frame, in LateUpdate; the renderer clears it after drawing.
//
// Two forms of command share the one ordered list: exact convex polygons (AddPolygon: turned,
// scaled, filled and clipped pictures and glyphs, already cut by the toolkit, with their atlas
// coordinates at every corner) and the simple axis-aligned rectangles and text lines of overlays
// (AddRect, AddImage, AddText). A polygon command also carries its bounding rectangle, so a reader
// that only knows rectangles still sees where it is.
#pragma once

#include <glm/glm.hpp>

#include <span>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/image.h"

namespace Kestrune::Engine {

struct UiRect {
    glm::vec2 min{0.0f};  // bottom-left corner, pixels
    glm::vec2 size{0.0f};
};

// A corner of an exact polygon: screen pixels and atlas texture coordinates (v = 0 is the atlas's
// top row). Solid polygons ignore uv (the renderer samples its white region).
struct UiVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
};

class UiDrawList {
public:
    enum class Kind { Solid, Image, Text };
    struct Command {
        Kind kind = Kind::Solid;
        UiRect rect;             // Solid, Image (a polygon's bounds)
        AtlasRegion image;       // Image
        glm::vec4 color{1.0f};   // multiplies the image or the text
        std::string text;        // Text, UTF-8
        glm::vec2 anchor{0.0f};  // Text: the alignment point on the block's vertical middle
        float pixels = 32.0f;    // Text: size in pixels
        TextAlign align = TextAlign::Center;
        // Solid, Image: an exact convex polygon in vertices(), drawn instead of rect when count >= 3.
        uint32_t firstVertex = 0, vertexCount = 0;
    };

    void AddRect(const UiRect& rect, const glm::vec4& color) {
        commands_.push_back({Kind::Solid, rect, {}, color, {}, {}, 0.0f, {}, 0, 0});
    }
    void AddImage(const UiRect& rect, const AtlasRegion& image, const glm::vec4& color = glm::vec4(1.0f)) {
        commands_.push_back({Kind::Image, rect, image, color, {}, {}, 0.0f, {}, 0, 0});
    }
    void AddText(glm::vec2 anchor, std::string text, float pixels, const glm::vec4& color,
                 TextAlign align = TextAlign::Center) {
        commands_.push_back({Kind::Text, {}, {}, color, std::move(text), anchor, pixels, align, 0, 0});
    }
    // A convex polygon (corners in order, either turn); `image` invalid: a solid colour.
    // Fewer than three corners add nothing.
    void AddPolygon(std::span<const UiVertex> corners, const AtlasRegion& image, const glm::vec4& color) {
        if (corners.size() < 3) return;
        glm::vec2 lo = corners[0].position, hi = lo;
        for (const UiVertex& v : corners) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        const Kind kind = image.valid() ? Kind::Image : Kind::Solid;
        commands_.push_back({kind,
                             {lo, hi - lo},
                             image,
                             color,
                             {},
                             {},
                             0.0f,
                             {},
                             static_cast<uint32_t>(vertices_.size()),
                             static_cast<uint32_t>(corners.size())});
        vertices_.insert(vertices_.end(), corners.begin(), corners.end());
    }

    const std::vector<Command>& commands() const { return commands_; }
    const std::vector<UiVertex>& vertices() const { return vertices_; }
    // The polygon of a command (empty for rectangles and text).
    std::span<const UiVertex> polygon(const Command& c) const {
        return std::span<const UiVertex>(vertices_).subspan(c.firstVertex, c.vertexCount);
    }
    bool empty() const { return commands_.empty(); }
    void Clear() {
        commands_.clear();
        vertices_.clear();
    }

private:
    std::vector<Command> commands_;
    std::vector<UiVertex> vertices_;
};

}  // namespace Kestrune::Engine
