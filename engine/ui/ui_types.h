// Small value types shared by the UI toolkit: rectangles in screen or canvas units, colours, a
// listener list for interface events, and the 2-D affine helpers the layout uses.
// Units: canvas units are pixels of the 1080 x 1920 reference screen; origin bottom-left, y up.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Kestrune::Engine {

using Colour = glm::vec4;  // red, green, blue, opacity, each 0..1

struct UiBounds {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    // Edges count as inside, so two touching buttons never leave a one-pixel gap between them.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const UiBounds&) const = default;
};

// Affine map of the plane: p' = m * p + t (scale, rotation and translation of an element).
struct Affine2 {
    glm::mat2 m{1.0f};
    glm::vec2 t{0.0f};

    glm::vec2 Apply(glm::vec2 p) const { return m * p + t; }
    Affine2 operator*(const Affine2& o) const { return {m * o.m, m * o.t + t}; }
    // False (and `out` untouched) when the map squashes the plane to a line, as a zero scale does.
    bool Inverse(Affine2& out) const {
        const float det = glm::determinant(m);
        if (det == 0.0f || !(det == det)) return false;
        const glm::mat2 inv = glm::inverse(m);
        out = {inv, -(inv * t)};
        return true;
    }
};

// An ordered list of listeners (a button's click, a slider's or a scroll area's value change).
// Invoke calls a snapshot, so a listener may add or remove listeners while it runs.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns a handle for RemoveListener.
    uint32_t AddListener(Listener listener) {
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    void RemoveListener(uint32_t handle) {
        std::erase_if(listeners_, [&](const Entry& e) { return e.id == handle; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void Invoke(Args... args) const {
        const auto snapshot = listeners_;
        for (const Entry& e : snapshot) {
            if (e.fn) e.fn(args...);
        }
    }

private:
    struct Entry {
        uint32_t id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    uint32_t lastId_ = 0;
};

}  // namespace Kestrune::Engine
