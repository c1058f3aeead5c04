// Handing the interface to the renderer's UI draw list: clips and fills cut quads, outlines
// surround text, unknown pictures fall back to plain quads, and the presenter does it each frame.
#include <gtest/gtest.h>

#include "engine/render/render_registry.h"
#include "engine/ui/ui_render_bridge.h"
#include "ui_fixture.h"

namespace Kestrune::Engine {
namespace {

// Corners run counter-clockwise from the lower left, with y pointing up: min, lower right, max,
// upper left.
UiCommand Quad(UiCommandKind kind, UiBounds b, std::string sprite = {}) {
    UiCommand c;
    c.kind = kind;
    c.corners = {b.min, glm::vec2(b.max.x, b.min.y), b.max, glm::vec2(b.min.x, b.max.y)};
    c.sprite = std::move(sprite);
    return c;
}

// Every sprite is the atlas's right half.
AtlasRegion RightHalf(std::string_view name) {
    // Any other name gets an empty region, which is how the missing picture further down is made.
    // For "icon" u runs from 0.5 to 1, so a cut halfway across the picture falls at 0.75.
    if (name != "icon") return {};
    return {{64, 0, 64, 64}, {0.5f, 0.0f, 1.0f, 1.0f}};
}

TEST(UiRenderBridge, ClipsAndFillsCutQuadsWithTheirPictures) {
    struct Case {
        const char* what;
        std::vector<UiCommand> in;
        // Holds the lower-left corner and the size, unlike UiBounds, which holds two corners.
        UiRect rect;
        glm::vec4 uv;  // only checked for images
    };
    UiCommand filled = Quad(UiCommandKind::Image, {{0, 0}, {200, 100}}, "icon");
    filled.filled = true;
    // A quarter of 200 leaves 50 pixels, and the picture must be cut with it, not squeezed: u ends
    // at 0.5 + 0.25 * 0.5 = 0.625.
    filled.fillAmount = 0.25f;
    UiCommand fromTop = Quad(UiCommandKind::Rect, {{0, 0}, {200, 100}});
    fromTop.filled = true;
    fromTop.fillMethod = FillMethod::Vertical;
    // With a vertical fill, origin 1 is the top edge: half of 100 leaves y 50..100.
    fromTop.fillOrigin = 1;
    fromTop.fillAmount = 0.5f;
    UiCommand push;
    push.kind = UiCommandKind::PushClip;
    push.clip = {{0, 0}, {100, 100}};
    UiCommand pop;
    pop.kind = UiCommandKind::PopClip;
    const Case cases[] = {
        {"plain rect", {Quad(UiCommandKind::Rect, {{10, 20}, {110, 70}})}, {{10, 20}, {100, 50}}, {}},
        {"image left quarter", {filled}, {{0, 0}, {50, 100}}, {0.5f, 0.0f, 0.625f, 1.0f}},
        {"vertical fill from the top", {fromTop}, {{0, 50}, {200, 50}}, {}},
        {"image cut by a clip", {push, Quad(UiCommandKind::Image, {{50, 50}, {150, 150}}, "icon"), pop},
         {{50, 50}, {50, 50}}, {0.5f, 0.0f, 0.75f, 0.5f}},
    };
    for (const Case& c : cases) {
        UiDrawList out;
        AppendToRenderList(UiCommandList{c.in}, out, RightHalf);
        // Push and pop commands steer the clip and add no draw command, so the clipped row also
        // yields one. The check must stop the test here, since the first command is read next.
        ASSERT_EQ(out.commands().size(), 1u) << c.what;
        const auto& got = out.commands()[0];
        EXPECT_EQ(got.rect.min, c.rect.min) << c.what;
        EXPECT_EQ(got.rect.size, c.rect.size) << c.what;
        if (got.kind == UiDrawList::Kind::Image) {
            for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(got.image.uv[i], c.uv[i]) << c.what << " uv " << i;
        }
    }
    // Wholly outside its clip: nothing drawn; after the clip ends, drawn again.
    UiDrawList out;
    // The same quad goes in twice, inside the clip and after it; one command left over means the
    // clip dropped the first and the pop lifted the clip.
    AppendToRenderList(UiCommandList{{push, Quad(UiCommandKind::Rect, {{200, 200}, {300, 300}}), pop,
                                      Quad(UiCommandKind::Rect, {{200, 200}, {300, 300}})}},
                       out, RightHalf);
    EXPECT_EQ(out.commands().size(), 1u);
}

TEST(UiRenderBridge, OutlinedTextIsDrawnAroundThenOnTop) {
    UiCommand text = Quad(UiCommandKind::Text, {{100, 200}, {300, 240}});
    text.text = "Play";
    text.fontSize = 32;
    text.colour = {1, 1, 1, 1};
    text.outlineColour = {0, 0, 0, 1};
    text.outlineWidth = 2;
    UiDrawList out;
    AppendToRenderList(UiCommandList{{text}}, out, RightHalf);
    // Eight outline copies plus the text itself. The copies have to come first, or they would
    // cover the text; the first is shifted by the outline width both ways, from (100, 220) to (98,
    // 218).
    ASSERT_EQ(out.commands().size(), 9u);
    const auto& top = out.commands().back();
    EXPECT_EQ(top.anchor, glm::vec2(100, 220)) << "left edge, middle of the line";
    EXPECT_EQ(top.color, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(top.align, TextAlign::Left);
    EXPECT_EQ(out.commands().front().color, glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(out.commands().front().anchor, glm::vec2(98, 218));
}

TEST(UiRenderBridge, TextLinesCutByAClipAreLeftOut) {
    UiCommand push;
    push.kind = UiCommandKind::PushClip;
    push.clip = {{0, 0}, {400, 100}};
    UiCommand pop;
    pop.kind = UiCommandKind::PopClip;
    auto line = [](float bottom) {
        UiCommand t = Quad(UiCommandKind::Text, {{10, bottom}, {200, bottom + 40}});
        t.text = "row";
        return t;
    };
    UiDrawList out;
    // Text is kept or dropped by whole lines, not cut like a quad. Each line is 40 high: the one
    // at 80 would reach 120, past the clip's 100, while the one at 50 ends at 90 and stays.
    AppendToRenderList(UiCommandList{{push, line(10), line(50), line(80), pop, line(80)}}, out, RightHalf);
    ASSERT_EQ(out.commands().size(), 3u) << "the line reaching past the clip's top is dropped";
    EXPECT_EQ(out.commands()[0].anchor.y, 30.0f);
    EXPECT_EQ(out.commands()[1].anchor.y, 70.0f);
    EXPECT_EQ(out.commands()[2].anchor.y, 100.0f) << "outside the clip, drawn whole";
}

TEST(UiRenderBridge, UnknownPictureIsAPlainQuadWithOneErrorLine) {
    Platform::LogCapture log;
    // Names already reported are kept in this set by the caller; handing the same set to both
    // calls is what holds four missing quads to one error.
    std::set<std::string> reported;
    UiDrawList out;
    const UiCommandList twice{{Quad(UiCommandKind::Image, {{0, 0}, {10, 10}}, "missing"),
                               Quad(UiCommandKind::Image, {{0, 0}, {10, 10}}, "missing")}};
    AppendToRenderList(twice, out, RightHalf, &reported);
    AppendToRenderList(twice, out, RightHalf, &reported);
    EXPECT_EQ(out.commands().size(), 4u);
    EXPECT_EQ(out.commands()[0].kind, UiDrawList::Kind::Solid);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "'missing'"), 1);
}

TEST(UiPresenter, FillsTheRenderersListEachFrameAtItsScreenSize) {
    Testing::UiFixture f;
    f.canvas.Panel("Panel", {1, 0, 0, 1}).Size(540, 960);
    RenderRegistry& registry = f.world.Get<RenderRegistry>();
    registry.SetScreenSize({540, 960});
    f.Frame(2);  // made in the first frame, presents from its second
    // The fixture set the interface to 1080 x 1920, so this size has come from the registry by way
    // of the presenter. At the resulting scale of 0.5 the panel is 270 x 480, and its left edge is
    // (540 - 270) / 2 = 135.
    EXPECT_EQ(f.ui.screenSize(), glm::vec2(540, 960));
    ASSERT_EQ(registry.ui().commands().size(), 1u) << "the renderer clears it after drawing; a test does it by hand";
    const auto& c = registry.ui().commands()[0];
    EXPECT_EQ(c.rect.min, glm::vec2(135, 240));
    EXPECT_EQ(c.rect.size, glm::vec2(270, 480));
    // Emptied by hand so that the next count proves the third frame drew the panel again.
    registry.ui().Clear();
    f.Frame();
    EXPECT_EQ(registry.ui().commands().size(), 1u);
}

}  // namespace
}  // namespace Kestrune::Engine
