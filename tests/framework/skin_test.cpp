// The skin: text colours meet WCAG AA on every surface they sit on, a sliced panel keeps its
// corners' size at any panel size, and skinned buttons show their looks and punch when pressed.
#include "framework/skin.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_system.h"

namespace Kestrune {
namespace {

// Checks the palette by arithmetic alone, then builds real elements on a UI fixture and inspects
// what comes out: slice corners in the draw list, the sprite on the image and the scale on the
// transform. The panel test uses a new fixture for each size. The button test drives one fixture
// through normal, pressed, released and disabled, so its steps depend on their order, and a Frame
// call must run between a change and the check of its effect.
TEST(SkinPalette, TextMeetsAaOnEverySurface) {
    struct Pair {
        const char* what;
        Engine::Colour text, surface;
    };
    const Pair pairs[] = {
        {"body text on a light panel", Palette::kBrown, Palette::kCream},
        {"body text on an inset row", Palette::kBrown, Palette::kInset},
        {"light text on a dark panel", Palette::kWhite, Palette::kNavy},
        {"caption on a primary button", Palette::kWhite, ButtonColour(ButtonStyle::Primary)},
        {"caption on a secondary button", Palette::kWhite, ButtonColour(ButtonStyle::Secondary)},
        {"caption on the video offer", Palette::kWhite, ButtonColour(ButtonStyle::Video)},
        {"caption on a close button", Palette::kWhite, ButtonColour(ButtonStyle::Close)},
        {"caption on a disabled button", Palette::kWhite, Palette::kGrey},
        {"title on the ribbon", Palette::kWhite, Palette::kRed},
        {"count on a badge", Palette::kWhite, Palette::kBadge},
    };
    // 4.5 is the AA minimum for normal-size text. EXPECT lets the loop go on after a failure, so
    // one run names every pair that falls short.
    for (const Pair& p : pairs)
        EXPECT_GE(ContrastRatio(p.text, p.surface), 4.5f) << p.what;
    // Anchors the formula itself: white on black is (1 + 0.05) / (0 + 0.05) = 21, the highest
    // ratio there is. A ContrastRatio that read too high would otherwise let poor pairs through.
    EXPECT_NEAR(ContrastRatio(Palette::kWhite, {0, 0, 0, 1}), 21.0f, 1e-3f);
}

TEST(SkinNineSlice, CornersKeepTheirSizeAtTwoPanelSizes) {
    for (glm::vec2 size : {glm::vec2(400, 300), glm::vec2(1000, 1400)}) {
        Testing::UiFixture f;
        Engine::UiElement panel = Skin::Panel(f.canvas, "Panel").Size(size.x, size.y);
        (void)panel;
        const Engine::UiCommandList& list = f.ui.BuildDrawList();
        // This must be an ASSERT, since front() and back() below need a list that isn't empty.
        ASSERT_EQ(list.commands.size(), 9u);
        const Engine::Sprite sprite = Skin::PanelSprite(PanelStyle::Light);
        // The panel is centred on (540, 960), so the 400 x 300 size starts at (340, 810) and the
        // 1000 x 1400 size at (40, 260).
        const glm::vec2 lo(540 - size.x / 2, 960 - size.y / 2);
        // Bottom-left and top-right slices: the border's size in pixels, at the corners.
        const auto& bl = list.commands.front().corners;
        const auto& tr = list.commands.back().corners;
        EXPECT_EQ(bl[0], lo);
        EXPECT_EQ(bl[2] - bl[0], glm::vec2(sprite.border.x, sprite.border.y)) << size.x;
        EXPECT_EQ(tr[2], lo + size);
        EXPECT_EQ(tr[2] - tr[0], glm::vec2(sprite.border.z, sprite.border.w)) << size.x;
        // The corner slice shows exactly the corner of the picture.
        EXPECT_FLOAT_EQ(list.commands.front().uv.z, sprite.border.x / sprite.nativeSize.x);
    }
}

TEST(SkinButton, ShowsItsLooksAndPunchesOnRelease) {
    Testing::UiFixture f;
    Engine::UiElement play = Skin::Button(f.canvas, "Play", "Play", ButtonStyle::Primary).Size(300, 120);
    f.Frame();
    auto* image = play.object().GetComponent<Engine::UiImage>();
    EXPECT_EQ(image->sprite, Skin::ButtonSprite(ButtonStyle::Primary, ButtonLook::Normal));
    f.world.input().FeedPointerDown({540, 960});
    f.Frame();
    EXPECT_EQ(image->sprite, Skin::ButtonSprite(ButtonStyle::Primary, ButtonLook::Pressed));
    EXPECT_LT(play.object().transform().localScale().x, 1.0f) << "shrinks under the finger";
    f.world.input().FeedPointerUp({540, 960});
    float largest = 0.0f;
    // The frame of the peak isn't fixed, so the largest scale is kept; the 30 frames also leave
    // time to return to 1.
    for (int i = 0; i < 30; ++i) {
        f.Frame();
        largest = std::max(largest, play.object().transform().localScale().x);
    }
    EXPECT_GT(largest, 1.03f) << "the punch swells past the rest size";
    EXPECT_FLOAT_EQ(play.object().transform().localScale().x, 1.0f) << "and settles";
    play.object().GetComponent<Engine::Button>()->interactable = false;
    f.Frame();
    EXPECT_EQ(image->sprite, Skin::ButtonSprite(ButtonStyle::Primary, ButtonLook::Disabled));
}

}  // namespace
}  // namespace Kestrune
