// Skyline bottom-left packing (Jylänki, "A Thousand Ways to Pack the Bin"), y growing downwards.
#include "engine/render/atlas_packer.h"

#include <algorithm>
#include <climits>

namespace Kestrune::Engine {

// Packs rectangles into a fixed area by tracking the skyline, a left-to-right list of segments
// that together span the full width without gaps. Insert tries every segment as a left edge
// through FitAt, takes the best one and has Place update the list. Single rectangles cannot be
// freed; only Clear makes room again.
AtlasPacker::AtlasPacker(int width, int height, int padding)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), padding_(std::max(padding, 0)) {
    Clear();
}

void AtlasPacker::Clear() {
    skyline_.assign(1, Segment{0, 0, width_});
    used_ = 0;
}

float AtlasPacker::occupancy() const {
    const long long area = static_cast<long long>(width_) * height_;
    // An atlas with no area reports 0 instead of dividing by zero.
    return area == 0 ? 0.0f : static_cast<float>(static_cast<double>(used_) / static_cast<double>(area));
}

int AtlasPacker::FitAt(size_t i, int w, int h) const {
    const int x = skyline_[i].x;
    if (x + w > width_) return -1;
    int y = 0;
    int left = w;
    for (size_t j = i; left > 0; ++j) {
        if (j >= skyline_.size()) return -1;
        // The rectangle rests on the highest y value among the segments it spans; space it bridges
        // over is lost.
        y = std::max(y, skyline_[j].y);
        if (y + h > height_) return -1;
        left -= skyline_[j].w;
    }
    return y;
}

std::optional<AtlasRect> AtlasPacker::Insert(int w, int h) {
    if (w <= 0 || h <= 0) return std::nullopt;
    // The search works on the padded size and the padding is taken off in the result: 10 x 10 with
    // padding 1 reserves 12 x 12 at (0, 0) and returns (1, 1).
    const int pw = w + 2 * padding_;
    const int ph = h + 2 * padding_;
    int bestY = INT_MAX, bestWidth = INT_MAX;
    size_t best = skyline_.size();
    for (size_t i = 0; i < skyline_.size(); ++i) {
        const int y = FitAt(i, pw, ph);
        if (y < 0) continue;
        // Lowest top first (keeps the skyline flat), then the narrowest segment (least waste).
        if (y + ph < bestY || (y + ph == bestY && skyline_[i].w < bestWidth)) {
            bestY = y + ph;
            bestWidth = skyline_[i].w;
            best = i;
        }
    }
    if (best == skyline_.size()) return std::nullopt;
    const int x = skyline_[best].x;
    const int y = bestY - ph;
    Place(best, x, y, pw, ph);
    used_ += static_cast<long long>(pw) * ph;
    return AtlasRect{x + padding_, y + padding_, w, h};
}

void AtlasPacker::Place(size_t i, int x, int y, int w, int h) {
    // Placing 12 x 12 on an empty skyline 100 wide inserts {0, 12, 12} and trims the old segment
    // to {12, 0, 88}.
    skyline_.insert(skyline_.begin() + static_cast<long>(i), Segment{x, y + h, w});
    // Shrink or drop the segments now under the new one.
    for (size_t j = i + 1; j < skyline_.size();) {
        Segment& s = skyline_[j];
        const int end = x + w;
        if (s.x >= end) break;
        const int shrink = end - s.x;
        if (shrink >= s.w) {
            skyline_.erase(skyline_.begin() + static_cast<long>(j));
        } else {
            s.x += shrink;
            s.w -= shrink;
            break;
        }
    }
    // Merge neighbours at the same height.
    for (size_t j = 0; j + 1 < skyline_.size();) {
        // Without merging, flat stretches would stay split and the width tie-break would judge
        // them by fragments.
        if (skyline_[j].y == skyline_[j + 1].y) {
            skyline_[j].w += skyline_[j + 1].w;
            skyline_.erase(skyline_.begin() + static_cast<long>(j + 1));
        } else {
            ++j;
        }
    }
}

}  // namespace Kestrune::Engine
