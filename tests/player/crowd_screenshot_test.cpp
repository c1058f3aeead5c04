// Crowd drawing end to end on the GL renderer: a fight of 2,000 units a side from the game's own
// templates, drawn with the crowd's levels of detail and again with every unit at full detail.
// The near half of the screen (the bottom, where figures are tall) must match the full-detail
// picture pixel for pixel within a small tolerance; the far half must show the far units (as
// coarse figures and pictures), not an empty field. KESTRUNE_CROWD_SHOTS=DIR keeps both images.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/render_frame.h"
#include "engine/render/render_registry.h"
#include "engine/render/ui_draw_list.h"
#include "engine/world.h"
#include "player/crowd_battle.h"
#include "player/gl_api.h"
#include "player/gl_renderer.h"
#include "player/gl_window.h"
#include "player/png_file.h"

namespace Kestrune::Player {
namespace {

constexpr int kWidth = 540, kHeight = 960;

Engine::Image Draw(GlRenderer& renderer, CrowdBattle& battle, bool crowdLevels) {
    renderer.builder().crowdLevels = crowdLevels;
    renderer.Render(battle.world(), kWidth, kHeight);
    return renderer.ReadPixels();
}

TEST(CrowdScreenshot, TheNearHalfMatchesFullDetailAndTheFarHalfShowsTheCrowd) {
#if defined(__SANITIZE_ADDRESS__)
    // This test opens GL in its own process, and Mesa leaks a few bytes at exit, which the leak
    // checker of the sanitizer build reports; the Release run of the test checks the pictures.
    GTEST_SKIP() << "GL in process: Release builds only";
#endif
    GlWindow window;
    if (!window.Open("crowd", kWidth, kHeight)) GTEST_SKIP() << "no GL ES 3.0 context: " << SDL_GetError();
    CrowdBattle battle(2000, 50);
    GlRenderer renderer;
    ASSERT_TRUE(renderer.Init());
    const Engine::Image full = Draw(renderer, battle, false);
    const Engine::Image crowd = Draw(renderer, battle, true);
    const Engine::RenderFrame& frame = renderer.lastFrame();
    EXPECT_GT(frame.crowdFigures[1], 0u) << "no coarse figures";
    EXPECT_GT(frame.crowdFigures[2], 0u) << "no pictures";
    EXPECT_FALSE(frame.armies.empty()) << "far figures but no army count";
    if (const char* dir = std::getenv("KESTRUNE_CROWD_SHOTS")) {
        WritePng(std::string(dir) + "/crowd_full.png", full);
        WritePng(std::string(dir) + "/crowd_levels.png", crowd);
    }
    ASSERT_EQ(full.width(), crowd.width());
    // Rows from the bottom of the screen up to its middle (image rows kHeight / 2 .. kHeight - 1).
    int worst = 0;
    long differing = 0;
    for (int y = kHeight / 2; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Engine::Rgba8 a = full.At(x, y), b = crowd.At(x, y);
            int d = 0;
            for (int c = 0; c < 3; ++c)
                d = std::max(d, std::abs(int(a[c]) - int(b[c])));
            worst = std::max(worst, d);
            differing += d > 8;
        }
    }
    // The army counts are drawn over the crowd, so a few pixels of a count may reach down here.
    EXPECT_LT(differing, kWidth * kHeight / 2 / 500) << "worst difference " << worst;
    // The far half differs (the far units are drawn another way) but is not empty of them.
    long farDiffering = 0;
    for (int y = 0; y < kHeight / 2; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Engine::Rgba8 a = full.At(x, y), b = crowd.At(x, y);
            farDiffering += std::abs(int(a[0]) - int(b[0])) > 8;
        }
    }
    EXPECT_GT(farDiffering, 0) << "the far half is drawn exactly as at full detail: no levels used";
}

// The army counts belong to the world's picture: a popup's panel over the fight hides them as it
// hides the units, and a panel beside them leaves them as they are.
TEST(CrowdScreenshot, ArmyCountsAreDrawnUnderTheInterface) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "GL in process: Release builds only";
#endif
    GlWindow window;
    if (!window.Open("army counts", kWidth, kHeight))
        GTEST_SKIP() << "no GL ES 3.0 context: " << SDL_GetError();
    CrowdBattle battle(2000, 50);
    GlRenderer renderer;
    ASSERT_TRUE(renderer.Init());
    Engine::UiDrawList& ui = battle.world().Get<Engine::RenderRegistry>().ui();
    const Engine::Image bare = Draw(renderer, battle, true);
    ASSERT_FALSE(renderer.lastFrame().armies.empty()) << "no army count to cover";
    const glm::vec2 plate = renderer.lastFrame().armies.front().screen;
    // The pixels of the count's plate: its middle and a little either side (image rows from the top).
    auto plateDiffers = [&](const Engine::Image& a, const Engine::Image& b) {
        int worst = 0;
        for (int dy = -8; dy <= 8; ++dy) {
            for (int dx = -12; dx <= 12; ++dx) {
                const int x = static_cast<int>(plate.x) + dx,
                          y = kHeight - 1 - (static_cast<int>(plate.y) + dy);
                for (int c = 0; c < 3; ++c)
                    worst = std::max(worst, std::abs(int(a.At(x, y)[c]) - int(b.At(x, y)[c])));
            }
        }
        return worst;
    };
    const glm::vec4 panel{0.2f, 0.6f, 0.3f, 1.0f};
    struct Case {
        const char* what;
        Engine::UiRect rect;
        bool covers;
    };
    const Case cases[] = {
        {"a full-screen panel", {{0, 0}, {kWidth, kHeight}}, true},
        {"a popup over the count", {{plate.x - 100, plate.y - 60}, {200, 120}}, true},
        {"a strip at the bottom, away from it", {{0, 0}, {kWidth, 40}}, false},
    };
    for (const Case& c : cases) {
        ui.AddRect(c.rect, panel);
        const Engine::Image shot = Draw(renderer, battle, true);
        if (c.covers) {
            // Every pixel of the plate's place is the panel's colour.
            const Engine::Image flat(kWidth, kHeight, Engine::ToRgba8(panel));
            EXPECT_LE(plateDiffers(shot, flat), 2) << c.what;
        } else {
            EXPECT_LE(plateDiffers(shot, bare), 2) << c.what;
        }
    }
}

}  // namespace
}  // namespace Kestrune::Player
