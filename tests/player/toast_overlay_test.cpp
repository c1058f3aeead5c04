// Toasts as the player shows them: one band and one line per message, newest lowest, fading out.
#include <gtest/gtest.h>

#include "engine/render/font.h"
#include "engine/render/texture_atlas.h"
#include "engine/render/ui_draw_list.h"
#include "player/toast_overlay.h"

namespace Kestrune::Player {
namespace {

// Draws toasts into an in-memory command list, with no window, and checks the order, place,
// opacity and text of the commands. The first test passes no font. The second loads one, because
// wrapped lines have to be measured.
TEST(ToastOverlay, NewestAtTheBottomAndFadingAtTheEnd) {
    Engine::UiDrawList ui;
    // The number beside a message drives its opacity: 0.15 comes out at alpha 0.5, while 1.5 is
    // still fully opaque.
    DrawToasts({{"Not enough coins", 1.5}, {"Video not available", 0.15}}, ui, {540, 960}, nullptr);
    const auto& c = ui.commands();
    // Two commands per toast, the band before its text: 0 and 1 belong to the newer toast, 2 and 3
    // to the older.
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].kind, Engine::UiDrawList::Kind::Solid);
    EXPECT_EQ(c[1].text, "Video not available") << "the newest first, lowest";
    EXPECT_EQ(c[3].text, "Not enough coins");
    // Screen y grows upwards here, so the lower band has the smaller min.y.
    EXPECT_LT(c[0].rect.min.y, c[2].rect.min.y);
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

TEST(ToastOverlay, ALongMessageTakesTwoLinesThatFitTheScreen) {
    Engine::TextureAtlas atlas{1024};
    Engine::Font font;
    ASSERT_TRUE(font.Load(KESTRUNE_CONTENT_DIR "/fonts/DejaVuSans.ttf", atlas));
    const std::string text = "The rewarded video is not available at the moment. Try again later.";
    Engine::UiDrawList ui;
    DrawToasts({{text, 2.0}}, ui, {540, 960}, &font);
    std::vector<std::string> lines;
    for (const auto& cmd : ui.commands()) {
        if (cmd.kind != Engine::UiDrawList::Kind::Solid) {
            lines.push_back(cmd.text);
            EXPECT_LE(font.Measure(cmd.text, cmd.pixels).x, 540.0f) << cmd.text;
        }
    }
    ASSERT_EQ(lines.size(), 2u);
    // Joining with one space restores the message, so the break replaced a space and lost no word.
    EXPECT_EQ(lines[0] + " " + lines[1], text) << "split at a space, first line on top";
}

}  // namespace
}  // namespace Kestrune::Player
