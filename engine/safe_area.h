// The safe area: the part of the screen that belongs to the game, that is the whole screen less
// what a platform view lies over (the ad banner across the bottom while it shows). The 3-D view is
// drawn into it, the interface is laid out in it, and a press that begins outside it belongs to
// that view and never reaches the game. Screen pixels, origin at the bottom-left, y up.
#pragma once

#include <algorithm>

#include <glm/glm.hpp>

namespace Kestrune::Engine {

struct SafeArea {
    // Pixels covered across the bottom of the screen; 0 when nothing is (no banner, or a banner
    // hidden or not loaded).
    float bottom = 0.0f;

    // x, y, width, height of the safe part of a screen `screen` pixels large (never less than one
    // pixel tall, so a view into it keeps a valid aspect).
    glm::vec4 Rect(glm::vec2 screen) const {
        const float inset = std::clamp(bottom, 0.0f, std::max(0.0f, screen.y - 1.0f));
        return {0.0f, inset, screen.x, screen.y - inset};
    }
    // Whether a press at `point` reaches the game.
    bool Contains(glm::vec2 point) const { return point.y >= bottom; }

    bool operator==(const SafeArea&) const = default;
};

}  // namespace Kestrune::Engine
