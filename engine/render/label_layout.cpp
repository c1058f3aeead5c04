/*
 * Decides which label boxes are drawn by entering the accepted ones in a uniform screen grid and
 * testing later candidates only against the cells they touch. Boxes that keep their place go in
 * first, so those that give way, taken by increasing depth, are tested against all of them and
 * against the nearer ones already accepted. The grid and the order list are members reused between
 * calls, and each call with a box of some area rebuilds their contents. A separate function
 * converts pixel limits on a label's height into a world size.
 */
#include "engine/render/label_layout.h"

#include <algorithm>
#include <cmath>

namespace Kestrune::Engine {

namespace {

// The comparisons are strict, so boxes that only share an edge do not overlap.
bool Overlap(const LabelBox& a, const LabelBox& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool HasArea(const LabelBox& b) {
    return b.max.x > b.min.x && b.max.y > b.min.y;
}

}  // namespace

// With size 0.5, 1000 pixels per unit and depth 10, a unit covers 100 pixels and the label 50; an
// upper limit of 40 returns 0.4. A depth or scale of zero or less returns the size unchanged,
// which also avoids dividing by it.
float LabelSizeOnScreen(float size, float depth, float pixelsPerUnit, glm::vec2 pixelLimits) {
    if (depth <= 0.0f || pixelsPerUnit <= 0.0f) return size;
    const float unitPixels = pixelsPerUnit / depth;  // pixels of one world unit at that depth
    const float pixels = size * unitPixels;
    if (pixelLimits.y > 0.0f && pixels > pixelLimits.y) return pixelLimits.y / unitPixels;
    if (pixelLimits.x > 0.0f && pixels < pixelLimits.x) return pixelLimits.x / unitPixels;
    return size;
}

// Returns first column, first row, last column and last row, both ends inclusive. A box ending
// exactly on the grid's far edge would land one cell past it; the clamp puts it in the last one.
glm::ivec4 LabelLayout::CellsOf(const LabelBox& box) const {
    auto cell = [&](float v, float o, int count) {
        return std::clamp(static_cast<int>(std::floor((v - o) / cellSize_)), 0, count - 1);
    };
    return {cell(box.min.x, origin_.x, cells_.x), cell(box.min.y, origin_.y, cells_.y),
            cell(box.max.x, origin_.x, cells_.x), cell(box.max.y, origin_.y, cells_.y)};
}

// Overlapping boxes share at least one cell, so the cells of this box are enough to find every
// conflict.
bool LabelLayout::Covers(const LabelBox& box, std::span<const LabelBox> boxes) const {
    const glm::ivec4 c = CellsOf(box);
    for (int y = c.y; y <= c.w; ++y) {
        for (int x = c.x; x <= c.z; ++x) {
            for (uint32_t other : grid_[static_cast<size_t>(y * cells_.x + x)]) {
                if (Overlap(box, boxes[other])) return true;
            }
        }
    }
    return false;
}

void LabelLayout::Place(uint32_t index, const LabelBox& box) {
    const glm::ivec4 c = CellsOf(box);
    for (int y = c.y; y <= c.w; ++y) {
        for (int x = c.x; x <= c.z; ++x)
            grid_[static_cast<size_t>(y * cells_.x + x)].push_back(index);
    }
}

void LabelLayout::Resolve(std::span<const LabelBox> boxes, std::vector<uint8_t>& drawn) {
    drawn.assign(boxes.size(), 1);
    glm::vec2 lo(0.0f), hi(0.0f);
    bool any = false;
    for (const LabelBox& b : boxes) {
        if (!HasArea(b)) continue;
        lo = any ? glm::min(lo, b.min) : b.min;
        hi = any ? glm::max(hi, b.max) : b.max;
        any = true;
    }
    if (!any) return;
    // About 64 pixels a cell, at most 64 cells a side (labels far off screen share the edge cells).
    const glm::vec2 extent = hi - lo;
    // An extent of 6400 by 1000 pixels gives cells of 100 pixels, 64 across and 10 down.
    cellSize_ = std::max({64.0f, extent.x / 64.0f, extent.y / 64.0f});
    origin_ = lo;
    cells_ = glm::max(glm::ivec2(glm::ceil(extent / cellSize_)), glm::ivec2(1));
    // Cells that survive the resize still hold indices from the previous call, so each is cleared;
    // clearing keeps their storage for reuse.
    grid_.resize(static_cast<size_t>(cells_.x * cells_.y));
    for (auto& cell : grid_)
        cell.clear();

    order_.clear();
    for (uint32_t i = 0; i < boxes.size(); ++i) {
        if (!HasArea(boxes[i])) continue;
        if (boxes[i].givesWay) {
            order_.push_back(i);
        } else {
            Place(i, boxes[i]);
        }
    }
    // The stable sort keeps boxes of equal depth in input order, so ties do not change between
    // calls with the same input.
    std::stable_sort(order_.begin(), order_.end(),
                     [&](uint32_t a, uint32_t b) { return boxes[a].depth < boxes[b].depth; });
    for (uint32_t i : order_) {
        if (Covers(boxes[i], boxes)) {
            // A rejected box is not placed, so it cannot hide labels farther away.
            drawn[i] = 0;
        } else {
            Place(i, boxes[i]);
        }
    }
}

}  // namespace Kestrune::Engine
