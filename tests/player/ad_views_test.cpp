// The desktop banner takes its room from the game: while it shows, the screen's safe area ends at
// its top edge, at every window size; before it shows and once its views are gone, nothing is
// taken.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/game_object.h"
#include "engine/render/render_registry.h"
#include "engine/world.h"
#include "platform/desktop_ad_mediation.h"
#include "player/ad_views.h"

namespace Kestrune::Player {
namespace {

TEST(AdViews, TheBannerSetsTheSafeAreaToItsHeightWhileItShows) {
    struct Case {
        glm::ivec2 window;
        float expected;  // pixels: 150 canvas units at the window's scale, rounded up
    };
    const Case cases[] = {
        {{540, 960}, 75.0f},     // half the reference screen
        {{1280, 720}, 57.0f},    // landscape: the scale of its height, 720 / 1920
        {{1080, 2400}, 150.0f},  // a taller phone
    };
    for (const Case& c : cases) {
        Engine::World world;
        double now = 0.0;
        Platform::DesktopAdMediation mediation([&now] { return now; });
        auto& registry = world.Get<Engine::RenderRegistry>();
        registry.SetScreenSize(c.window);
        AdViews* views = AdViews::Create(world, mediation);
        world.Frame(1.0 / 60.0);
        world.Frame(1.0 / 60.0);
        EXPECT_EQ(registry.safeArea().bottom, 0.0f) << "no banner yet";

        mediation.CreateBanner("0123456789abcdef", Platform::BannerPosition::BottomCenter, {});
        mediation.ShowBanner("0123456789abcdef");
        world.Frame(1.0 / 60.0);
        world.Frame(1.0 / 60.0);
        EXPECT_TRUE(views->bannerShown());
        EXPECT_EQ(registry.safeArea().bottom, c.expected) << c.window.x << "x" << c.window.y;
        EXPECT_FALSE(world.input().safeArea().Contains({10.0f, c.expected - 1.0f}));
        EXPECT_TRUE(world.input().safeArea().Contains({10.0f, c.expected}));

        world.Destroy(&views->gameObject());
        world.Frame(1.0 / 60.0);
        EXPECT_EQ(registry.safeArea().bottom, 0.0f) << "the views are gone";
    }
}

}  // namespace
}  // namespace Kestrune::Player
