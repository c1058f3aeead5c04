// The skyline packer: everything placed lies inside the atlas, nothing overlaps (padding kept),
// and a full atlas says so instead of overlapping.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/atlas_packer.h"

namespace Kestrune::Engine {
namespace {

// True when the two rectangles come closer than `padding` on both axes at once; a gap of exactly
// `padding` on either axis is enough to pass. With padding 1, a rectangle at x 1 of width 16
// reaches 1 + 16 + 1 = 18, so a neighbour at x 18 is clear and one at x 17 is not.
bool Overlap(const AtlasRect& a, const AtlasRect& b, int padding) {
    return a.x < b.x + b.w + padding && b.x < a.x + a.w + padding && a.y < b.y + b.h + padding &&
           b.y < a.y + a.h + padding;
}

struct PackCase {
    const char* name;
    int atlas;
    int padding;
    std::vector<glm::ivec2> sizes;  // repeated until the atlas is full
    // For the equal squares a plain grid has a pitch of 17, so 15 fit along 256 pixels (15 * 17 +
    // 1 = 256), and 225 * 256 / 65536 is about 0.88, a little above the 0.85 asked for.
    float minOccupancy;             // when full
};

TEST(AtlasPacker, PlacesWithoutOverlapUntilFull) {
    const std::vector<PackCase> cases = {
        {"equal squares", 256, 1, {{16, 16}}, 0.85f},
        {"glyph-like mix", 512, 2, {{21, 34}, {30, 35}, {8, 9}, {27, 26}, {35, 48}, {12, 36}}, 0.70f},
        {"wide and tall", 256, 0, {{100, 7}, {7, 60}, {33, 33}}, 0.60f},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.name);
        AtlasPacker packer(c.atlas, c.atlas, c.padding);
        std::vector<AtlasRect> placed;
        // The first refusal ends the filling, even if a smaller size of the mix would still fit;
        // the bound only stops a packer that never refuses.
        for (size_t i = 0; i < 100000; ++i) {
            const glm::ivec2 s = c.sizes[i % c.sizes.size()];
            auto r = packer.Insert(s.x, s.y);
            if (!r) break;
            EXPECT_EQ(r->w, s.x);
            EXPECT_EQ(r->h, s.y);
            EXPECT_GE(r->x, c.padding);
            EXPECT_GE(r->y, c.padding);
            EXPECT_LE(r->x + r->w + c.padding, c.atlas);
            EXPECT_LE(r->y + r->h + c.padding, c.atlas);
            placed.push_back(*r);
        }
        ASSERT_FALSE(placed.empty());
        for (size_t i = 0; i < placed.size(); ++i) {
            for (size_t j = i + 1; j < placed.size(); ++j) {
                ASSERT_FALSE(Overlap(placed[i], placed[j], c.padding)) << "rects " << i << " and " << j;
            }
        }
        EXPECT_GE(packer.occupancy(), c.minOccupancy) << placed.size() << " placed";
        packer.Clear();
        EXPECT_TRUE(packer.Insert(c.sizes[0].x, c.sizes[0].y).has_value()) << "room again after Clear";
    }
}

TEST(AtlasPacker, RefusesWhatCannotFit) {
    AtlasPacker packer(64, 64, 1);
    EXPECT_FALSE(packer.Insert(0, 10));
    EXPECT_FALSE(packer.Insert(10, -1));
    EXPECT_FALSE(packer.Insert(63, 10)) << "63 + 2 padding is wider than 64";
    // 62 plus 1 of padding on each side is exactly 64. This also shows that the refused inserts
    // above took no room.
    EXPECT_TRUE(packer.Insert(62, 62));
    EXPECT_FALSE(packer.Insert(1, 1)) << "full";
}

}  // namespace
}  // namespace Kestrune::Engine
