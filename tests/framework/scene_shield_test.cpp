// Shields: show and hide fades, the loading icon and its spin, and the boot screen's bar.
#include <gtest/gtest.h>

#include "engine/tween/tween_service.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"
#include "framework/loading_ui.h"
#include "framework/scene_shield.h"

namespace Kestrune {
namespace {

using Engine::GameObject;
using Engine::World;

// Tests step time by hand at 60 frames a second, so frame counts convert directly: 15 frames are
// 0.25 s.
constexpr double kFrame = 1.0 / 60.0;

struct ShieldFixture {
    World world;
    // This initialiser calls into `world`, and members initialise in declaration order, so `world`
    // must stay declared above it.
    GameObject* holder = world.CreateObject("holder");
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(kFrame);
    }
};

TEST(SceneShield, ShowFadesInThenRunsItsCompletion) {
    ShieldFixture f;
    SceneShield& s = *MakeShield<SceneShield>(f.world, "Shield", *f.holder, 0);
    EXPECT_FALSE(s.gameObject().activeSelf()) << "hidden until shown";
    int done = 0;
    // The lambda captures `done` by reference, so the counter shows both whether the completion
    // ran and that it ran only once.
    s.Show(0.6f, [&] { ++done; });
    EXPECT_TRUE(s.gameObject().activeSelf());
    EXPECT_EQ(s.image->colour, Engine::Colour(0, 0, 0, 0)) << "starts transparent black";
    // 0.25 s lands partway through the fade, so the opacity must lie strictly between 0 and the
    // target, with the completion still pending.
    f.Frames(15);
    EXPECT_GT(s.image->opacity(), 0.0f);
    EXPECT_LT(s.image->opacity(), 0.6f);
    EXPECT_EQ(done, 0);
    // 35 frames in all, about 0.58 s: the fade must have ended exactly on its target by now.
    f.Frames(20);
    EXPECT_FLOAT_EQ(s.image->opacity(), 0.6f);
    EXPECT_EQ(done, 1);
}

TEST(SceneShield, HideRightAfterShowStopsTheShowAndFadesOutFromWhereItWas) {
    ShieldFixture f;
    SceneShield& s = *MakeShield<SceneShield>(f.world, "Shield", *f.holder, 0);
    int done = 0;
    s.Show(0.8f, [&] { ++done; });
    f.Frames(10);
    const float reached = s.image->opacity();
    // Fatal on purpose: with a zero opacity here, the later check that it drops below `reached`
    // would mean nothing.
    ASSERT_GT(reached, 0.0f);
    s.Hide();
    f.Frames(1);
    EXPECT_LT(s.image->opacity(), reached) << "fading out from the opacity it had";
    EXPECT_TRUE(s.gameObject().activeSelf()) << "still shown while it fades";
    // Reaches 51 frames (0.85 s) since Show, longer than the 35 frames in which the first test
    // sees a whole fade finish. An unstopped show would therefore have raised `done` by now.
    f.Frames(40);
    EXPECT_EQ(s.image->opacity(), 0.0f);
    EXPECT_FALSE(s.gameObject().activeSelf());
    EXPECT_EQ(done, 0) << "the stopped show never completes";
}

TEST(SceneShield, CoversTheWholeWindowEvenBesideALandscapeColumn) {
    ShieldFixture f;
    auto& ui = f.world.Get<Engine::UiSystem>();
    ui.SetScreenSize({1920, 1080});
    SceneShield& s = *MakeShield<SceneShield>(f.world, "Shield", *f.holder, 0);
    s.Show();
    f.Frames(40);
    const auto& commands = ui.BuildDrawList().commands;
    // Must be fatal, since the checks below index the first command. A count of one also means the
    // shield alone is drawn.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].corners[0], glm::vec2(0, 0));
    // Corners 0 and 2 are diagonally opposite, so these two checks fix the whole rectangle.
    EXPECT_EQ(commands[0].corners[2], glm::vec2(1920, 1080));
    EXPECT_TRUE(ui.IsOverUi({10, 10})) << "and stops presses there";
}

TEST(LoadingShield, IconAndSpinOnlyWhenAsked) {
    struct Case {
        bool animation;
        bool iconShown, spinning;
    };
    for (const Case c : {Case{true, true, true}, Case{false, false, false}}) {
        // A new world for each case keeps the first case's icon and spin from leaking into the
        // second.
        ShieldFixture f;
        LoadingShield& s = *MakeShield<LoadingShield>(f.world, "Loading", *f.holder, 100);
        s.Show(c.animation);
        f.Frames(40);
        EXPECT_TRUE(s.gameObject().activeSelf());
        EXPECT_FLOAT_EQ(s.image->opacity(), 0.7f);
        EXPECT_EQ(s.icon->gameObject().activeSelf(), c.iconShown) << c.animation;
        EXPECT_EQ(s.spinning(), c.spinning) << c.animation;
        if (c.animation) {
            EXPECT_FLOAT_EQ(s.icon->opacity(), 1.0f);
            // Taken by value, so the frames that follow cannot change the rotation it is compared
            // with.
            const glm::quat before = s.icon->transform().localRotation();
            f.Frames(7);
            EXPECT_NE(s.icon->transform().localRotation(), before) << "the icon turns";
        }
        s.Hide();
        f.Frames(40);
        EXPECT_FALSE(s.gameObject().activeSelf());
        EXPECT_FALSE(s.spinning()) << "the spin pauses once the icon has faded";
    }
}

TEST(LoadingUi, FillsTheBarOverTheFakeTimeThenRemovesItself) {
    World world;
    Engine::UiBuilder ui = Engine::UiBuilder::Canvas(world, "Boot");
    Engine::Ref<Engine::RectTransform> bg, bar;
    Engine::Ref<Engine::UiImage> background;
    GameObject& loader = ui.Node("Loader").object();
    ui.Panel("Background", {0.1f, 0.1f, 0.1f, 1})
        .Size(800, 40)
        .Bind(background)
        .Bind(bg)
        .Children([&](Engine::UiBuilder& b) {
            // Anchor and pivot both sit at x = 0, which pins the left edge: a change of width
            // moves only the right one.
            b.Panel("Bar", {0.3f, 0.8f, 0.3f, 1})
                .Anchors({0, 0.5f}, {0, 0.5f})
                .Pivot({0, 0.5f})
                .Size(800, 40)
                .Bind(bar);
        });
    // The loader stays inactive until its fields are set, and activating it must empty the bar at
    // once: 800 wide as built, 0 before the first frame.
    loader.SetActive(false);
    auto* loading = loader.AddComponent<LoadingUi>();
    loading->progressBar = bar.Get();
    loading->progressBg = bg.Get();
    loading->background = background.Get();
    loading->fakeLoadTime = 1.0f;
    // Tracks the object through its removal; the plain `loader` reference must not be used once
    // the frames below have run.
    Engine::Ref<GameObject> loaderRef(&loader);
    loader.SetActive(true);
    EXPECT_EQ(bar->size(), glm::vec2(0, 40));
    float last = 0.0f;
    // Half of the 1 s fake time, so the bar must be partly filled. Each frame may leave the width
    // unchanged but never shrink it.
    for (int i = 0; i < 30; ++i) {
        world.Frame(kFrame);
        EXPECT_GE(bar->size().x, last);
        last = bar->size().x;
    }
    EXPECT_GT(last, 0.0f);
    EXPECT_LT(last, 800.0f);
    // 70 frames in total, about 1.17 s, which passes the 1 s fake time.
    for (int i = 0; i < 40; ++i)
        world.Frame(kFrame);
    EXPECT_EQ(bar->size(), glm::vec2(800, 40));
    EXPECT_TRUE(loaderRef.IsNull()) << "the boot screen's loader removed itself";
}

}  // namespace
}  // namespace Kestrune
