// World labels on screen: how large a label is drawn for its distance, and which labels are drawn
// where they would cover one another. Labels that keep their place (captions, a boss's number)
// are always drawn; labels that give way (a crowd's health numbers) are taken nearest first and
// drawn only where they cover no label drawn before them, so the nearest of a heap stays readable.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace Kestrune::Engine {

// A label's box on screen, pixels.
struct LabelBox {
    glm::vec2 min{0.0f}, max{0.0f};
    float depth = 0.0f;     // along the view: nearer labels win
    bool givesWay = false;  // false: always drawn
};

// The world size at which a label of `size` world units is drawn so that its em covers between
// `pixelLimits.x` and `pixelLimits.y` pixels (0: no limit) at `depth`, where one world unit at
// depth 1 covers `pixelsPerUnit` pixels.
float LabelSizeOnScreen(float size, float depth, float pixelsPerUnit, glm::vec2 pixelLimits);

class LabelLayout {
public:
    // Fills `drawn` (one flag per box, 1: drawn). Boxes of no area never cover another.
    void Resolve(std::span<const LabelBox> boxes, std::vector<uint8_t>& drawn);

private:
    bool Covers(const LabelBox& box, std::span<const LabelBox> boxes) const;
    void Place(uint32_t index, const LabelBox& box);
    glm::ivec4 CellsOf(const LabelBox& box) const;

    // A uniform grid over the drawn boxes' screen area: each cell lists the drawn boxes touching
    // it, so a heap of thousands of labels is resolved in about linear time.
    float cellSize_ = 64.0f;
    glm::vec2 origin_{0.0f};
    glm::ivec2 cells_{0};
    std::vector<std::vector<uint32_t>> grid_;
    std::vector<uint32_t> order_;  // scratch: the giving-way boxes, nearest first
};

}  // namespace Kestrune::Engine
