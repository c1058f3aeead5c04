// Skyline packer: places rectangles in a fixed-size atlas, each as low as the skyline (the top
// edge of what is already placed) allows, best fit first. Good for many small images of mixed
// sizes (glyphs, icons) packed once at start-up.
#pragma once

#include <optional>
#include <vector>

#include "engine/render/image.h"

namespace Kestrune::Engine {

class AtlasPacker {
public:
    // width, height: pixels of the atlas; padding: empty pixels kept around every rectangle so
    // that filtering never bleeds a neighbour in (default 1)
    AtlasPacker(int width, int height, int padding = 1);

    // A free place for a w x h rectangle, or nullopt when the atlas is full (or w, h <= 0).
    std::optional<AtlasRect> Insert(int w, int h);
    // Forgets everything placed.
    void Clear();

    int width() const { return width_; }
    int height() const { return height_; }
    // Fraction 0..1 of the atlas covered by placed rectangles (padding included).
    float occupancy() const;

private:
    struct Segment {
        int x, y, w;  // a stretch of the skyline: from x, w pixels wide, at height y
    };
    // Lowest y at which a w-wide rectangle fits from segment i, or -1.
    int FitAt(size_t i, int w, int h) const;
    void Place(size_t i, int x, int y, int w, int h);

    int width_, height_, padding_;
    std::vector<Segment> skyline_;
    long long used_ = 0;
};

}  // namespace Kestrune::Engine
