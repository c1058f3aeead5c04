// Canvas scaling to the window and rectangle layout by anchors, pivot, size and position.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "ui_fixture.h"

namespace Kestrune::Engine {
namespace {

using Testing::UiFixture;

// The expected scale is the smaller of width / 1080 and height / 1920, so the whole reference area
// fits, and the canvas grows along the other axis to use the spare length. Widening stops at 3:4;
// beyond that the rest of the window becomes equal side margins.
TEST(CanvasScale, FitsPortraitAndLetterboxesLandscape) {
    struct Case {
        const char* what;
        glm::vec2 screen;
        float scale;
        glm::vec2 offset, size;
    };
    // For 1536 x 2048 the ratios are 1.42 and 1.0667, and the smaller gives a width of 1536 /
    // 1.0667 = 1440. For 1920 x 1080 the scale is 1080 / 1920, the column is 1440 * 0.5625 = 810
    // pixels wide, and half of the remaining 1110 is the offset 555.
    const Case cases[] = {
        {"reference screen", {1080, 1920}, 1.0f, {0, 0}, {1080, 1920}},
        {"half size", {540, 960}, 0.5f, {0, 0}, {1080, 1920}},
        {"taller phone grows the height", {1080, 2400}, 1.0f, {0, 0}, {1080, 2400}},
        {"3:4 tablet grows the width", {1536, 2048}, 1.0f + 2.0f / 30.0f, {0, 0}, {1440, 1920}},
        {"landscape keeps a centred 3:4 column", {1920, 1080}, 0.5625f, {555, 0}, {1440, 1920}},
    };
    for (const Case& c : cases) {
        const CanvasScale s = ComputeCanvasScale(c.screen);
        EXPECT_NEAR(s.scale, c.scale, 1e-4f) << c.what;
        EXPECT_NEAR(s.offset.x, c.offset.x, 0.01f) << c.what;
        EXPECT_NEAR(s.offset.y, c.offset.y, 0.01f) << c.what;
        EXPECT_NEAR(s.size.x, c.size.x, 0.1f) << c.what;
        EXPECT_NEAR(s.size.y, c.size.y, 0.1f) << c.what;
    }
}

TEST(CanvasScale, BadWindowSizeIsRefusedWithOneLine) {
    UiFixture f;
    Platform::LogCapture log;
    // One zero side is enough for a refusal, and the size set by the fixture must then survive in
    // both axes.
    f.ui.SetScreenSize({0, 600});
    EXPECT_EQ(f.ui.screenSize(), glm::vec2(1080, 1920));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "window size"), 1);
}

// Anchors pick a span of the parent, sizeDelta is added to that span, and position shifts the
// pivot from its anchor point. For the top-left case the pivot lands at (140 + 10, 1560 - 10) =
// (150, 1550), and 200 x 100 extends right and down from there.
TEST(RectTransformLayout, AnchorsPivotSizeAndPositionPlaceTheRectangle) {
    UiFixture f;
    GameObject& panel = f.canvas.Node("Panel").Size(800, 1000).At(0, 100).object();
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
        UiBounds expected;  // in the canvas, before scaling to the window
    };
    // The panel covers x 140..940, y 560..1560 of the canvas.
    const Case cases[] = {
        {"centred in parent",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {200, 100},
         {0, 0},
         {{440, 1010}, {640, 1110}}},
        {"top-left corner, pivot top-left",
         {0, 1},
         {0, 1},
         {0, 1},
         {200, 100},
         {10, -10},
         {{150, 1450}, {350, 1550}}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-40, -40},
         {0, 0},
         {{160, 580}, {920, 1540}}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, 0}, {{140, 1440}, {940, 1560}}},
    };
    for (const Case& c : cases) {
        GameObject& child = UiBuilder(panel).Node(c.what).object();
        auto* rt = child.GetComponent<RectTransform>();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->pivot = c.pivot;
        rt->sizeDelta = c.sizeDelta;
        rt->SetAnchoredPosition(c.position);
        const UiLayout l = rt->layout();
        // Mapping two opposite corners is enough to get the bounds because nothing here is turned.
        const UiBounds got{l.toCanvas.Apply(l.rect.min), l.toCanvas.Apply(l.rect.max)};
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST(RectTransformLayout, ScaleAndTurnAboutThePivotReachChildren) {
    UiFixture f;
    GameObject& panel = f.canvas.Node("Panel").Size(400, 200).object();  // centre (540, 960)
    GameObject& dot = UiBuilder(panel).Node("Dot").Size(10, 10).At(100, 0).object();
    panel.transform().SetLocalScale({2, 2, 1});
    EXPECT_NEAR(dot.GetComponent<RectTransform>()->layout().toCanvas.t.x, 740.0f, 1e-3f);
    // The scale of 2 stays in force, so the dot's distance of 100 is still 200 canvas units: 540 +
    // 200 before the turn, 960 + 200 after it.
    panel.transform().SetLocalEulerAngles({0, 0, 90});
    const glm::vec2 c = dot.GetComponent<RectTransform>()->layout().toCanvas.t;
    EXPECT_NEAR(c.x, 540.0f, 1e-3f);
    EXPECT_NEAR(c.y, 1160.0f, 1e-3f) << "a quarter turn about z takes +x to +y";
}

}  // namespace
}  // namespace Kestrune::Engine
