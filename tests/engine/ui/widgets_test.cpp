// Text wrapping and alignment, images, sliders and the builder's tree and bindings.
#include <gtest/gtest.h>

#include "engine/render/painter.h"
#include "engine/render/render_assets.h"
#include "engine/ui/ui_system.h"
#include "ui_fixture.h"

namespace Kestrune::Engine {
namespace {

using Testing::UiFixture;
using Strings = std::vector<std::string>;

TEST(TextLabel, WrapsAtSpacesToTheWidth) {
    UiFixture f;
    // 20 canvas units per character at font size 40: 10 characters per 200 units.
    Text& t = *f.canvas.Label("Label", "", 40).Size(200, 400).Get<Text>();
    struct Case {
        const char* text;
        bool wrap;
        Strings lines;
    };
    // With room for 10 characters, "one two three" (13) breaks after "two", while "three four"
    // fills the width exactly and still fits. A single word of 15 characters is left whole and
    // overflows, and a newline in the text breaks the line whatever the width.
    const Case cases[] = {
        {"short", true, {"short"}},
        {"one two three four", true, {"one two", "three four"}},
        {"unbreakableword here", true, {"unbreakableword", "here"}},
        {"line\nbreak kept", true, {"line", "break kept"}},
        {"one two three four", false, {"one two three four"}},
    };
    for (const Case& c : cases) {
        // The same label is reused with its fields written directly, so Lines() has to follow the
        // current text and wrap setting, not an earlier result.
        t.text = c.text;
        t.wrap = c.wrap;
        EXPECT_EQ(t.Lines(), c.lines) << c.text;
    }
}

TEST(TextLabel, AlignmentPlacesEachLineAndOutlineScalesToTheScreen) {
    UiFixture f;
    f.ui.SetScreenSize({540, 960});  // half scale
    Text& t = *f.canvas.Label("Label", "abcd", 40).Size(400, 200).WithOutline({0, 0, 0, 1}, 4).Get<Text>();
    // Canvas: the label covers x 340..740, y 860..1060; the text is 80 units wide, 48 high.
    struct Case {
        TextAlignment alignment;
        float left, bottom;  // canvas units
    };
    // Upper left: the bottom is 1060 - 48 = 1012. Middle: 540 - 40 = 500 and 960 - 24 = 936. Lower
    // right: the left edge is 740 - 80 = 660, and the bottom is the label's own, 860.
    const Case cases[] = {
        {TextAlignment::UpperLeft, 340, 1012},
        {TextAlignment::MiddleCenter, 500, 936},
        {TextAlignment::LowerRight, 660, 860},
    };
    for (const Case& c : cases) {
        t.alignment = c.alignment;
        const auto& cmds = f.ui.BuildDrawList().commands;
        // The outline travels with the text command instead of adding one of its own. The
        // assertion also stops the test before cmds[0] is read from an empty list.
        ASSERT_EQ(cmds.size(), 1u);
        EXPECT_EQ(cmds[0].text, "abcd");
        // The first corner is the lower left of the text itself, not of the label, in screen
        // pixels: for the centred case (500, 936) becomes (250, 468).
        EXPECT_NEAR(cmds[0].corners[0].x, c.left * 0.5f, 1e-3f);
        EXPECT_NEAR(cmds[0].corners[0].y, c.bottom * 0.5f, 1e-3f);
        EXPECT_NEAR(cmds[0].fontSize, 20.0f, 1e-4f);
        EXPECT_NEAR(cmds[0].outlineWidth, 2.0f, 1e-4f);
    }
}

TEST(UiImageDrawing, NativeSizeFillAndTint) {
    UiFixture f;
    // No Size call follows, so the rectangle takes the sprite's own 300 by 40.
    UiImage& bar = *f.canvas.Picture("Bar", Sprite{"progress", {300, 40}}).Get<UiImage>();
    EXPECT_EQ(bar.gameObject().GetComponent<RectTransform>()->size(), glm::vec2(300, 40));
    bar.filled = true;
    bar.fillMethod = FillMethod::Radial360;
    // SetFillAmount limits the value to 1, so 1.7 is stored as 1.0.
    bar.SetFillAmount(1.7f);
    EXPECT_EQ(bar.fillAmount, 1.0f);
    bar.SetFillAmount(0.25f);
    bar.colour = {1, 0, 0, 1};
    // Tint multiplies colour channel by channel: red 1 * 0.5 = 0.5, green and blue stay 0, and
    // alpha 1 * 1 = 1. The command carries only the product.
    bar.tint = {0.5f, 0.5f, 0.5f, 1};
    const UiCommand& c = f.ui.BuildDrawList().commands.at(0);
    EXPECT_EQ(c.kind, UiCommandKind::Image);
    EXPECT_EQ(c.sprite, "progress");
    EXPECT_TRUE(c.filled);
    EXPECT_EQ(c.fillMethod, FillMethod::Radial360);
    EXPECT_EQ(c.fillAmount, 0.25f);
    EXPECT_EQ(c.colour, Colour(0.5f, 0, 0, 1));
}

TEST(UiImageDrawing, NativeSizeComesFromTheAtlasWhenTheSpriteHasNone) {
    UiFixture f;
    // The atlas entry must exist before Picture is called, because the size is already checked
    // without running a frame. The painter draws nothing, as only the 64 by 32 matters.
    f.world.Get<RenderAssets>().atlas().Add("badge", 64, 32, [](Painter&) {});
    UiImage& badge = *f.canvas.Picture("Badge", Sprite{"badge"}).Get<UiImage>();
    EXPECT_EQ(badge.gameObject().GetComponent<RectTransform>()->size(), glm::vec2(64, 32));
    UiImage& unknown = *f.canvas.Picture("Unknown", Sprite{"nothing"}).Get<UiImage>();
    EXPECT_EQ(unknown.gameObject().GetComponent<RectTransform>()->size(), glm::vec2(100, 100))
        << "left as it was";
}

TEST(SliderValue, PressAndDragSetTheValueWithinItsRange) {
    UiFixture f;
    std::vector<float> seen;
    // 600 wide, centred: x 240..840 on screen, y 960.
    Slider& s = *f.canvas.Slider("Volume", 0, 10, 5)
                     .OnValueChanged([&](float v) { seen.push_back(v); })
                     .Get<Slider>();
    // With whole numbers on, a drag to 7.4 must settle on 7.
    s.wholeNumbers = true;
    f.Frame();
    // The starting 5 in a range of 0 to 10 puts the handle halfway along.
    EXPECT_EQ(s.handleRect->anchorMin.x, 0.5f);
    // One unit of value is 600 / 10 = 60 pixels, so the press at x 360 gives 2.
    f.Press({240 + 60 * 2, 960});  // 2 of 10
    EXPECT_EQ(s.value(), 2.0f);
    f.MoveTo({240 + 60 * 7.4f, 960});
    EXPECT_EQ(s.value(), 7.0f);
    // The slider ends at x 840, but the drag that began on it goes on outside. The position would
    // mean (1000 - 240) / 60, about 12.7, and is held to 10.
    f.MoveTo({1000, 960});  // past the right end
    f.Release({1000, 960});
    EXPECT_EQ(s.value(), 10.0f);
    // One call per change: the starting value is not reported, and the release at the same spot
    // adds no second 10.
    EXPECT_EQ(seen, (std::vector<float>{2, 7, 10}));
    EXPECT_EQ(s.fillRect->anchorMax.x, 1.0f);
    // A value set from code is held to the range as well. The list of reported values was compared
    // before this, so the test says nothing about whether SetValue reports.
    s.SetValue(-3);
    EXPECT_EQ(s.value(), 0.0f);
}

// A screen component whose fields the builder fills.
class SettingsScreen : public Component {
public:
    Ref<Button> closeButton;
    Ref<Text> title;
    Ref<Slider> volume;
    Ref<GameObject> window;
};

TEST(UiBuilderTree, BuildsTheTreeInOrderAndBindsTheScreensFields) {
    UiFixture f;
    // The screen has to exist before the tree is built, since Bind writes straight into its
    // fields.
    auto* screen = f.canvas.parent().AddComponent<SettingsScreen>();
    int closed = 0;
    f.canvas.Panel("Window", {0, 0, 0, 0.9f})
        .Size(800, 1000)
        .Bind(screen->window)
        .Children([&](UiBuilder& w) {
            w.Label("Title", "Settings", 64).Bind(screen->title);
            w.Slider("Volume", 0, 1, 0.5f).Bind(screen->volume);
            w.Button("Close", "Close").At(0, -400).Bind(screen->closeButton).OnClick([&] { ++closed; });
        });
    // The four references are dereferenced below, so a failed binding must end the test here.
    ASSERT_TRUE(screen->window && screen->title && screen->volume && screen->closeButton);
    Strings names;
    // Only direct children are listed, so the inner parts of the slider and the button do not
    // appear among the names.
    for (size_t i = 0; i < screen->window->childCount(); ++i)
        names.push_back(screen->window->child(i)->name());
    EXPECT_EQ(names, (Strings{"Title", "Volume", "Close"}));
    EXPECT_EQ(screen->title->text, "Settings");
    // Click() runs the handler directly, without a pointer or a frame, which shows that OnClick
    // still reached the button after Bind in the chain.
    screen->closeButton->Click();
    EXPECT_EQ(closed, 1);

    Platform::LogCapture log;
    Ref<Slider> wrong;
    // A label has no Slider to bind: the reference stays null and one error names the object,
    // while the build carries on.
    UiBuilder(*screen->window).Label("Oops", "x").Bind(wrong);
    EXPECT_TRUE(wrong.IsNull());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "'Oops' has no"), 1);
}

}  // namespace
}  // namespace Kestrune::Engine
