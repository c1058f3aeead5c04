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

}  // namespace
}  // namespace Kestrune::Player
