// World labels on screen: their size for the camera's distance, a caption narrowed to its width,
// and a heap of labels resolved so that no two drawn labels cover one another.
#include "engine/render/label_layout.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/game_object.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_components.h"
#include "engine/render/render_frame.h"
#include "engine/world.h"

namespace Kestrune::Engine {
namespace {

bool Overlap(const LabelBox& a, const LabelBox& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

LabelBox Box(glm::vec2 at, glm::vec2 size, float depth, bool givesWay = true) {
    return {at, at + size, depth, givesWay};
}

TEST(LabelLayout, SizeOnScreenStaysWithinItsLimits) {
    struct Case {
        float size, depth;
        glm::vec2 limits;
        float expectedPixels;  // the em on screen at 100 pixels per unit at depth 1
    };
    for (const Case& c : {
             Case{0.5f, 5.0f, {8, 30}, 10.0f},  // within the limits: as authored
             Case{0.5f, 1.0f, {8, 30}, 30.0f},  // near: no larger than the top
             Case{0.5f, 50.0f, {8, 30}, 8.0f},  // far: no smaller than the bottom
             Case{0.5f, 1.0f, {8, 0}, 50.0f},   // no top
             Case{0.5f, 50.0f, {0, 30}, 1.0f},  // no bottom
         }) {
        const float size = LabelSizeOnScreen(c.size, c.depth, 100.0f, c.limits);
        EXPECT_NEAR(size * 100.0f / c.depth, c.expectedPixels, 1e-3f)
            << "size " << c.size << " depth " << c.depth;
    }
}

TEST(LabelLayout, TheNearestOfAHeapIsDrawnAndKeptLabelsAlwaysAre) {
    struct Case {
        const char* what;
        std::vector<LabelBox> boxes;
        std::vector<uint8_t> drawn;
    };
    const std::vector<Case> cases = {
        {"apart: all drawn", {Box({0, 0}, {40, 20}, 5), Box({50, 0}, {40, 20}, 4)}, {1, 1}},
        {"touching edges do not cover", {Box({0, 0}, {40, 20}, 5), Box({40, 0}, {40, 20}, 4)}, {1, 1}},
        {"a heap: the nearest only",
         {Box({0, 0}, {40, 20}, 9), Box({10, 5}, {40, 20}, 3), Box({20, 10}, {40, 20}, 6)},
         {0, 1, 0}},
        {"a chain: the far end comes back once its neighbour gave way",
         {Box({0, 0}, {40, 20}, 1), Box({30, 0}, {40, 20}, 2), Box({60, 0}, {40, 20}, 3)},
         {1, 0, 1}},
        {"a kept label wins over a nearer one that gives way",
         {Box({0, 0}, {40, 20}, 9, false), Box({10, 0}, {40, 20}, 1)},
         {1, 0}},
        {"two kept labels are both drawn",
         {Box({0, 0}, {40, 20}, 9, false), Box({10, 0}, {40, 20}, 1, false)},
         {1, 1}},
        {"no area covers nothing", {Box({0, 0}, {0, 0}, 1), Box({-5, -5}, {40, 20}, 2)}, {1, 1}},
    };
    LabelLayout layout;
    for (const Case& c : cases) {
        std::vector<uint8_t> drawn;
        layout.Resolve(c.boxes, drawn);
        EXPECT_EQ(drawn, c.drawn) << c.what;
    }
}

TEST(LabelLayout, NoTwoDrawnLabelsOverlapAndEachHiddenOneGaveWayToANearerOrKeptOne) {
    // A battle's worth of health numbers over a screen, some of them far off it, with a few
    // captions that keep their place.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-300.0f, 840.0f), y(-200.0f, 1160.0f), depth(2.0f, 60.0f),
        width(20.0f, 90.0f);
    std::vector<LabelBox> boxes;
    for (int i = 0; i < 3000; ++i)
        boxes.push_back(Box({x(random), y(random)}, {width(random), 18.0f}, depth(random), i % 100 != 0));
    LabelLayout layout;
    std::vector<uint8_t> drawn;
    layout.Resolve(boxes, drawn);
    size_t shown = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        shown += drawn[i];
        if (!boxes[i].givesWay) {
            EXPECT_TRUE(drawn[i]) << "kept label " << i;
            continue;
        }
        bool coveredByNearerOrKept = false;
        for (size_t j = 0; j < boxes.size(); ++j) {
            if (j == i || !drawn[j] || !Overlap(boxes[i], boxes[j])) continue;
            if (drawn[i]) ADD_FAILURE() << "drawn labels " << i << " and " << j << " overlap";
            coveredByNearerOrKept |= !boxes[j].givesWay || boxes[j].depth <= boxes[i].depth;
        }
        if (!drawn[i]) {
            EXPECT_TRUE(coveredByNearerOrKept) << "label " << i << " gave way to no nearer or kept label";
        }
    }
    EXPECT_GT(shown, 100u) << "a heap still shows many numbers";
}

// The frame draws the glyphs of the labels the layout keeps, at the size it gives them.
class LabelFrameTest : public ::testing::Test {
protected:
    LabelFrameTest() {
        GameObject* cam = world.CreateObject("Camera");
        cam->transform().SetPosition({0, 0, -10});
        world.Get<RenderAssets>().LoadFont(KESTRUNE_CONTENT_DIR);
        cam->AddComponent<Camera>();
    }
    WorldText* Label(const char* text, glm::vec3 at, bool givesWay) {
        GameObject* go = world.CreateObject(text);
        go->transform().SetPosition(at);
        auto* t = go->AddComponent<WorldText>();
        t->text = text;
        t->outlineColor.w = 0.0f;
        t->givesWay = givesWay;
        return t;
    }
    struct Glyphs {
        float first = 0.0f;  // world width of the glyph quads drawn
        float height = 0.0f;
        size_t glyphs = 0;  // glyph quads
    };
    Glyphs Drawn() {
        RenderFrame frame;
        builder.Build(world, 540, 960, frame);
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const QuadVertex& v : frame.worldVertices) {
            lo = glm::min(lo, glm::vec2(v.position));
            hi = glm::max(hi, glm::vec2(v.position));
        }
        const size_t glyphs = frame.worldVertices.size() / 6;
        if (glyphs == 0) return {};
        return {hi.x - lo.x, hi.y - lo.y, glyphs};
    }
    World world;
    RenderFrameBuilder builder;
};

TEST_F(LabelFrameTest, OverlappingHealthNumbersShowTheNearestAndACaptionFitsItsWidth) {
    ASSERT_TRUE(world.Get<RenderAssets>().font().loaded());
    // Two numbers side by side would read "150142": the farther one gives way.
    WorldText* near = Label("150", {0.0f, 0, 0}, true);
    WorldText* far = Label("142", {0.3f, 0, 1.0f}, true);
    EXPECT_EQ(Drawn().glyphs, 3u) << "only the nearer number's three glyphs";
    far->text = "2592";
    far->givesWay = false;  // a boss's number keeps its place; the nearer one gives way to it
    EXPECT_EQ(Drawn().glyphs, 4u);
    far->transform().SetPosition({3.0f, 0, 1.0f});
    EXPECT_EQ(Drawn().glyphs, 7u) << "apart, both are drawn";
    world.Destroy(&near->gameObject());
    world.Destroy(&far->gameObject());
    world.Frame(0.02);

    WorldText* caption = Label("Random Card", {0, 0, 0}, false);
    caption->size = 0.5f;
    const float wide = Drawn().first;
    caption->maxWidth = 2.0f;
    EXPECT_GT(wide, 2.5f) << "the authored size is wider than its gate";
    EXPECT_NEAR(Drawn().first, 2.0f, 0.25f) << "narrowed to its gate's width";
    const Glyphs oneLine = Drawn();
    EXPECT_LT(oneLine.height / oneLine.first, 0.3f) << "on one line";
    // Far off, narrowing would take it below its smallest size on screen: a word a line.
    caption->transform().SetPosition({0, 0, 40});
    caption->screenPixels = {60.0f, 0.0f};
    const Glyphs distant = Drawn();
    EXPECT_LE(distant.first, 2.05f) << "still within its gate";
    EXPECT_GT(distant.height / distant.first, 0.4f) << "two lines, each narrower";
    EXPECT_EQ(distant.glyphs, 10u) << "every letter, none of the space";
}

}  // namespace
}  // namespace Kestrune::Engine
