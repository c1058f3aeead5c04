// The safe area left by a banner across the bottom of the screen: presses that begin on the banner
// reach nothing, the 3-D view and its pointer rays lie above it, and the interface is laid out
// above it, while a canvas that opts out (the banner itself) keeps the whole screen.
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/render_frame.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_driver.h"
#include "engine/world.h"
#include "ui/ui_fixture.h"

namespace Kestrune::Engine {
namespace {

constexpr float kBanner = 75.0f;  // pixels: a 150-unit banner on a 540 x 960 window

TEST(SafeAreaInput, PressesThatBeginOnTheBannerNeverReachTheGame) {
    struct Case {
        const char* what;
        float inset;
        glm::vec2 down, move, up;
        bool reaches;  // the press, its move and its release are seen
    };
    const Case cases[] = {
        {"no banner: the bottom row is the game's", 0.0f, {270, 1}, {280, 5}, {280, 5}, true},
        {"just above the banner", kBanner, {270, kBanner + 1}, {280, 300}, {280, 300}, true},
        {"on the banner's top row", kBanner, {270, kBanner - 1}, {280, 300}, {280, 300}, false},
        {"a drag from the game onto the banner stays the game's",
         kBanner,
         {270, 200},
         {270, 10},
         {270, 10},
         true},
    };
    for (const Case& c : cases) {
        Input in;
        in.SetSafeArea({c.inset});
        in.FeedPointerMove({100, 500});  // where the pointer rests before the press
        in.Snapshot();
        in.FeedPointerDown(c.down);
        in.Snapshot();
        EXPECT_EQ(in.pointerDown(), c.reaches) << c.what;
        EXPECT_EQ(in.pointerHeld(), c.reaches) << c.what;
        in.FeedPointerMove(c.move);
        in.Snapshot();
        EXPECT_EQ(in.pointerPosition(), c.reaches ? c.move : glm::vec2(100, 500)) << c.what;
        in.FeedPointerUp(c.up);
        in.Snapshot();
        EXPECT_EQ(in.pointerUp(), c.reaches) << c.what;
        // The next press above the banner is the game's again.
        in.FeedPointerDown({270, 600});
        in.FeedPointerUp({270, 600});
        in.Snapshot();
        EXPECT_TRUE(in.pointerDown() && in.pointerUp()) << c.what;
    }
}

TEST(SafeAreaInput, TouchesOnTheBannerAreDroppedFingerByFinger) {
    Input in;
    in.SetSafeArea({kBanner});
    in.FeedTouch(0, TouchPhase::Began, {100, 20});   // on the banner
    in.FeedTouch(1, TouchPhase::Began, {300, 400});  // on the game
    in.Snapshot();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].fingerId, 1);
    in.FeedTouch(0, TouchPhase::Moved, {100, 300});  // the banner's finger moves up over the game
    in.FeedTouch(1, TouchPhase::Moved, {300, 30});   // the game's finger moves down over the banner
    in.Snapshot();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].position, glm::vec2(300, 30));
    in.FeedTouch(0, TouchPhase::Ended, {100, 300});
    in.FeedTouch(1, TouchPhase::Ended, {300, 30});
    in.Snapshot();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    // Finger 0 lifted: its next touch on the game is seen.
    in.FeedTouch(0, TouchPhase::Began, {100, 300});
    in.Snapshot();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].fingerId, 0);
}

// A camera at the origin looking along +Z at a wall that fills the lower half of its view.
class SafeAreaView : public ::testing::Test {
protected:
    SafeAreaView() {
        camera = world.CreateObject("Camera")->AddComponent<Camera>();
        GameObject* wall = world.CreateObject("Wall");
        wall->transform().SetPosition({0, -4, 10});
        wall->AddComponent<BoxCollider>()->SetSize({40, 8, 1});
        world.Frame(1.0 / 60.0);
    }
    RenderRegistry& registry() { return world.Get<RenderRegistry>(); }
    // Feeds a tap, runs a frame and tells whether the game saw it and what its ray hit.
    struct Tap {
        bool seen = false, hit = false;
    };
    Tap TapAt(glm::vec2 p) {
        world.input().FeedPointerDown(p);
        world.input().FeedPointerUp(p);
        world.Frame(1.0 / 60.0);
        Tap tap;
        tap.seen = world.input().pointerDown();
        RaycastHit hit;
        tap.hit = tap.seen && world.Get<PhysicsWorld>().Raycast(
                                  camera->ScreenPointToRay(world.input().pointerPosition(), registry()), hit);
        return tap;
    }

    World world;
    Camera* camera = nullptr;
};

TEST_F(SafeAreaView, ATapJustAboveTheBannerHitsTheWorldAndOneOnItReachesNothing) {
    struct Case {
        const char* what;
        float inset, y;
        bool seen, hit;
    };
    const Case cases[] = {
        {"no banner, bottom row", 0.0f, 2.0f, true, true},
        {"banner, just above it", kBanner, kBanner + 2.0f, true, true},
        {"banner, on it", kBanner, kBanner - 2.0f, false, false},
        {"banner, the sky above the wall", kBanner, 900.0f, true, false},
    };
    for (const Case& c : cases) {
        registry().SetSafeArea({c.inset});
        const Tap tap = TapAt({270, c.y});
        EXPECT_EQ(tap.seen, c.seen) << c.what;
        EXPECT_EQ(tap.hit, c.hit) << c.what;
    }
}

TEST_F(SafeAreaView, TheViewAndItsProjectionLieAboveTheBanner) {
    registry().SetSafeArea({kBanner});
    RenderFrame frame;
    RenderFrameBuilder().Build(world, 540, 960, frame);
    EXPECT_EQ(frame.viewport, glm::ivec4(0, 75, 540, 885));
    // The view's bottom edge, its middle and a point off to the side: each projects into the
    // part above the banner, as the renderer draws it, and its pointer ray goes back through it.
    const float tanHalf = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    struct Case {
        const char* what;
        glm::vec3 world;
        glm::vec2 expected;  // pixels
    };
    const Case cases[] = {
        {"the middle of the view", {0, 0, 10}, {270, 75 + 885 * 0.5f}},
        {"the bottom edge of the view", {0, -10 * tanHalf, 10}, {270, 75}},
        {"off to the right, halfway down",
         {2, -5 * tanHalf, 10},
         {270 + 2 / (10 * tanHalf * 540.0f / 885.0f) * 270, 75 + 885 * 0.25f}},
    };
    for (const Case& c : cases) {
        const glm::vec3 s = camera->WorldToScreenPoint(c.world, 540, 960, registry().safeArea());
        EXPECT_NEAR(s.x, c.expected.x, 0.05f) << c.what;
        EXPECT_NEAR(s.y, c.expected.y, 0.05f) << c.what;
        const glm::vec4 clip = frame.viewProjection * glm::vec4(c.world, 1.0f);
        const glm::vec2 drawn =
            glm::vec2(frame.viewport.x, frame.viewport.y) +
            (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(frame.viewport.z, frame.viewport.w);
        EXPECT_NEAR(drawn.x, s.x, 0.05f) << c.what;
        EXPECT_NEAR(drawn.y, s.y, 0.05f) << c.what;
        const Ray ray = camera->ScreenPointToRay({s.x, s.y}, registry());
        const glm::vec3 toPoint = c.world - ray.origin;
        const float along = glm::dot(toPoint, ray.direction);
        EXPECT_NEAR(glm::length(toPoint - ray.direction * along), 0.0f, 1e-3f * along) << c.what;
    }
    // Without the banner the same bottom edge is the screen's bottom row.
    registry().SetSafeArea({});
    EXPECT_NEAR(camera->WorldToScreenPoint({0, -10 * tanHalf, 10}, 540, 960, registry().safeArea()).y, 0.0f,
                0.05f);
}

TEST(SafeAreaLayout, BottomAnchoredElementsSitOnTheBannerAndTheBannerKeepsTheScreen) {
    Testing::UiFixture f;  // a 1080 x 1920 window, one pixel a unit
    Selectable* bottom = nullptr;
    f.canvas.Button("BottomBar", "Go", {0.2f, 0.6f, 0.2f, 1.0f})
        .Anchors({0, 0}, {1, 0})
        .Pivot({0.5f, 0})
        .Size(0, 100);
    f.canvas.Button("TopBar", "Menu", {0.2f, 0.2f, 0.6f, 1.0f})
        .Anchors({0, 1}, {1, 1})
        .Pivot({0.5f, 1})
        .Size(0, 100);
    UiBuilder strip = UiBuilder::Canvas(f.world, "Banner", 900);
    strip.Panel("Strip", {0, 0, 0, 1}).Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).Size(0, 150);
    strip.parent().GetComponent<Canvas>()->fitSafeArea = false;
    for (Selectable* s : f.world.FindObjectsOfType<Selectable>()) {
        if (s->gameObject().name() == "BottomBar") bottom = s;
    }
    ASSERT_NE(bottom, nullptr);
    auto bottomEdge = [&](const char* name) {
        const auto* rt = f.world.Find(name)->GetComponent<RectTransform>();
        const UiLayout l = rt->layout();
        return rt->rootCanvas()->scale().ToScreen(l.toCanvas.Apply(l.rect.min)).y;
    };
    auto topEdge = [&](const char* name) {
        const auto* rt = f.world.Find(name)->GetComponent<RectTransform>();
        const UiLayout l = rt->layout();
        return rt->rootCanvas()->scale().ToScreen(l.toCanvas.Apply(l.rect.max)).y;
    };
    for (const float inset : {0.0f, 150.0f}) {
        // The banner shows exactly while it takes its room.
        strip.parent().SetActive(inset > 0.0f);
        f.ui.SetSafeArea({inset});
        f.world.input().SetSafeArea({inset});
        EXPECT_NEAR(bottomEdge("BottomBar"), inset, 0.01f) << "inset " << inset;
        EXPECT_NEAR(topEdge("TopBar"), 1920.0f, 0.01f) << "inset " << inset;
        if (inset > 0.0f) {
            EXPECT_NEAR(bottomEdge("Strip"), 0.0f, 0.01f);
        }
        // The bar is pressed just above its bottom edge, not below it; the driver finds it.
        EXPECT_EQ(f.ui.TargetAt({540, inset + 2}), bottom) << "inset " << inset;
        if (inset > 0.0f) {
            EXPECT_EQ(f.ui.TargetAt({540, inset - 2}), nullptr) << "inset " << inset;
        }
        EXPECT_TRUE(UiDriver::Find(f.world, "BottomBar").ok()) << "inset " << inset;
    }
}

}  // namespace
}  // namespace Kestrune::Engine
