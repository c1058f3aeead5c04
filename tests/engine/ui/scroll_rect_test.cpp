// Scroll areas: dragging moves the content, release keeps it coasting, edges clamp it, and each
// move is reported.
#include <gtest/gtest.h>

#include "engine/ui/scroll_rect.h"
#include "ui_fixture.h"

namespace Kestrune::Engine {
namespace {

// The references are bound in declaration order, so view must stay ahead of scroll, and scroll
// ahead of content. Both listeners capture this, so a fixture has to stay where it was
// constructed.
struct ScrollFixture : Testing::UiFixture {
    // A 800 x 1000 viewport centred on the screen (y 460..1460) over 3000 units of rows.
    UiElement view = canvas.ScrollView("List");
    ScrollRect& scroll = *view.Get<ScrollRect>();
    RectTransform& content = *scroll.content;
    std::vector<glm::vec2> changes;
    int rowClicks = 0;

    ScrollFixture() {
        content.sizeDelta.y = 3000.0f;
        view.Children([&](UiBuilder& c) {
            c.Button("Row", "row 0").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, 150).OnClick([this] {
                ++rowClicks;
            });
        });
        scroll.onValueChanged.AddListener([this](glm::vec2 p) { changes.push_back(p); });
        Frame();
    }
    // Zero at the top of the list, growing as the content moves up, to 3000 - 1000 = 2000 at the
    // bottom.
    float offset() const { return content.anchoredPosition().y; }
    // Runs one frame for the press, one per step and one for the release. The last step already
    // lands on the end point, so the release adds no distance; steps must be at least 1 for that
    // to hold.
    void Drag(glm::vec2 from, glm::vec2 to, int steps) {
        Press(from);
        for (int i = 1; i <= steps; ++i)
            MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
        Release(to);
    }
};

TEST(ScrollRectDrag, DragFromARowScrollsTheListAndCancelsTheRowsClick) {
    ScrollFixture f;
    // The first row covers y 1310..1460, so the press hits it, while the drag ends above the
    // viewport and must still count.
    f.Drag({540, 1400}, {540, 1700}, 6);  // starts on the first row, drags up 300 pixels
    EXPECT_EQ(f.rowClicks, 0);
    // A lower bound, since coasting may add to the 300 units by the end of the release frame.
    EXPECT_GE(f.offset(), 300.0f) << "content followed the finger up (scrolled down)";
    EXPECT_FALSE(f.changes.empty());
    EXPECT_LT(f.changes.back().y, 1.0f) << "no longer at the top";
}

TEST(ScrollRectDrag, InertiaCoastsSlowsAndStops) {
    ScrollFixture f;
    f.Drag({540, 800}, {540, 1100}, 3);  // a quick flick: 100 pixels per frame
    const float atRelease = f.offset();
    EXPECT_GT(f.scroll.velocity().y, 0.0f);
    f.Frame();
    const float afterOne = f.offset();
    EXPECT_GT(afterOne, atRelease);
    // Ten seconds of frames, enough for the velocity to become exactly zero and not merely small.
    f.Frame(600);
    EXPECT_EQ(f.scroll.velocity(), glm::vec2(0.0f));
    const float rest = f.offset();
    f.Frame(10);
    EXPECT_EQ(f.offset(), rest) << "comes to rest";
    // Stopping short of the bottom limit shows that the slowing ended the motion, not the clamp.
    EXPECT_LT(rest, 2000.0f);
}

TEST(ScrollRectDrag, EdgesClampTheContent) {
    struct Case {
        const char* what;
        glm::vec2 from, to;
        float expected;
    };
    const Case cases[] = {
        {"pulled down past the top", {540, 1000}, {540, 600}, 0.0f},
        {"pushed far past the bottom", {540, 500}, {540, 1900}, 2000.0f},  // 3000 content - 1000 viewport
    };
    for (const Case& c : cases) {
        ScrollFixture f;
        // One push covers only 1400 of the 2000 units of travel, so the bottom case drags twice.
        // From the top a single pull is already past the edge.
        if (c.expected > 0.0f) {
            for (int i = 0; i < 2; ++i)
                f.Drag(c.from, c.to, 4);
        } else {
            f.Drag(c.from, c.to, 4);
        }
        f.Frame(300);
        EXPECT_EQ(f.offset(), c.expected) << c.what;
        // The normalized position runs the other way from the offset: 1 at the top, 0 at the
        // bottom.
        EXPECT_EQ(f.scroll.normalizedPosition().y, c.expected > 0.0f ? 0.0f : 1.0f) << c.what;
    }
}

TEST(ScrollRectDrag, TapOnARowStillClicksIt) {
    ScrollFixture f;
    f.Click({540, 1400});
    EXPECT_EQ(f.rowClicks, 1);
    // Also shows that the frame run by the fixture's constructor reported no move.
    EXPECT_TRUE(f.changes.empty());
}

}  // namespace
}  // namespace Kestrune::Engine
