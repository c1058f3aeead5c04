// The UI draw list: what the screen-space pass draws on top of the world this frame, in the order
// added (later on top). Screen pixels, origin at the bottom-left, y up. The UI toolkit (or any
// overlay, such as toasts) fills it each frame, in LateUpdate; the renderer clears it after drawing.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/image.h"

namespace Kestrune::Engine {

struct UiRect {
    glm::vec2 min{0.0f};  // bottom-left corner, pixels
    glm::vec2 size{0.0f};
};

class UiDrawList {
public:
    enum class Kind { Solid, Image, Text };
    struct Command {
        Kind kind = Kind::Solid;
        UiRect rect;             // Solid, Image
        AtlasRegion image;       // Image
        glm::vec4 color{1.0f};   // multiplies the image or the text
        std::string text;        // Text, UTF-8
        glm::vec2 anchor{0.0f};  // Text: the alignment point on the block's vertical middle
        float pixels = 32.0f;    // Text: size in pixels
        TextAlign align = TextAlign::Center;
    };

    void AddRect(const UiRect& rect, const glm::vec4& color) {
        commands_.push_back({Kind::Solid, rect, {}, color, {}, {}, 0.0f, {}});
    }
    void AddImage(const UiRect& rect, const AtlasRegion& image, const glm::vec4& color = glm::vec4(1.0f)) {
        commands_.push_back({Kind::Image, rect, image, color, {}, {}, 0.0f, {}});
    }
    void AddText(glm::vec2 anchor, std::string text, float pixels, const glm::vec4& color,
                 TextAlign align = TextAlign::Center) {
        commands_.push_back({Kind::Text, {}, {}, color, std::move(text), anchor, pixels, align});
    }

    const std::vector<Command>& commands() const { return commands_; }
    bool empty() const { return commands_.empty(); }
    void Clear() { commands_.clear(); }

private:
    std::vector<Command> commands_;
};

}  // namespace Kestrune::Engine
