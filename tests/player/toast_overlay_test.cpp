// Toasts as the player shows them: one band and one line per message, newest lowest, fading out.
#include <gtest/gtest.h>

#include "engine/render/ui_draw_list.h"
#include "player/toast_overlay.h"

namespace Kestrune::Player {
namespace {

// DrawToasts emits two commands per toast, a solid band and then its text, walking the list from
// its last entry, the newest, to its first. So commands 0 and 1 belong to the second toast here
// and 2 and 3 to the first.
TEST(ToastOverlay, NewestAtTheBottomAndFadingAtTheEnd) {
    Engine::UiDrawList ui;
    DrawToasts({{"Not enough coins", 1.5}, {"Video not available", 0.15}}, ui, {540, 960}, nullptr);
    const auto& c = ui.commands();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].kind, Engine::UiDrawList::Kind::Solid);
    EXPECT_EQ(c[1].text, "Video not available") << "the newest first, lowest";
    EXPECT_EQ(c[3].text, "Not enough coins");
    EXPECT_LT(c[0].rect.min.y, c[2].rect.min.y);
    // With 0.15 s left the alpha is 0.5, while 1.5 s left is still fully opaque.
    EXPECT_NEAR(c[1].color.w, 0.5f, 1e-4f) << "half-way through its fade";
    EXPECT_EQ(c[3].color.w, 1.0f);
    for (const auto& cmd : c) {
        if (cmd.kind == Engine::UiDrawList::Kind::Solid) {
            EXPECT_GE(cmd.rect.min.x, 0.0f);
            EXPECT_LE(cmd.rect.min.x + cmd.rect.size.x, 540.0f) << "inside the screen";
        }
    }
    Engine::UiDrawList none;
    DrawToasts({}, none, {540, 960}, nullptr);
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace Kestrune::Player
