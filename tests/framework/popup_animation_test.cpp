// Popup animations driven by the scene manager: flying in and out (instant with duration 0,
// exact at the end of an over-long frame) and popping with its timing.
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "framework/popup_animation.h"
#include "framework/scene_manager.h"

namespace Kestrune {
namespace {

using Engine::GameObject;
using Engine::World;

// Opens and closes a popup scene through `SceneManager` in a world stepped by hand, and watches
// when the animation lets the request finish. `PopupFixture` registers a scene that builds a
// `TimedPopup` and calls `dress` to attach the animation under test. `busy` stays true while a
// request runs or waits, so its turning false marks the moment the animation has reported.
// `OpenAndLoad` must come before anything that uses the popup or its animation.
constexpr double kFrame = 1.0 / 60.0;

// A popup that notes the game time its in-animation was asked for.
class TimedPopup : public Popup {
public:
    double animateInAt = -1.0;
    void AnimateIn() override {
        // Noted before the base call starts the animation, so the measured time covers the whole
        // of it.
        animateInAt = World::Current()->time().time;
        Popup::AnimateIn();
    }
};

struct PopupFixture {
    World world;
    std::function<void(GameObject&, TimedPopup&)> dress;  // adds the animation under test

    PopupFixture() {
        world.scenes().Register("WinUI", [this](Engine::Scene&) {
            GameObject* root = World::Current()->CreateObject("root");
            auto* popup = root->AddComponent<TimedPopup>();
            // Read when the scene loads, not when it is registered, so a derived fixture or a test
            // can still set `dress` after this constructor.
            if (dress) dress(*root, *popup);
        });
        SceneManager::Instance();
    }
    SceneManager& manager() { return *SceneManager::Instance(); }
    // Null before the scene has loaded and again once it is closed, since `dynamic_cast` passes
    // null through.
    TimedPopup* popup() { return dynamic_cast<TimedPopup*>(SceneManager::GetLoadedScene(SceneID::WinUI)); }
    bool busy() { return manager().runningRequest() != nullptr || manager().queuedRequests() > 0; }
    // Frames until the popup exists and its open request runs.
    void OpenAndLoad() {
        SceneManager::OpenPopup(SceneID::WinUI);
        // Loading may take some frames; the limit of 10 keeps a popup that never appears from
        // hanging the test.
        for (int i = 0; i < 10 && popup() == nullptr; ++i)
            world.Frame(kFrame);
        ASSERT_NE(popup(), nullptr);
    }
};

struct FlyingFixture : PopupFixture {
    PopupFlyingAnimation* fly = nullptr;
    GameObject* window = nullptr;
    explicit FlyingFixture(float duration) {
        // Captures `this`, so the fixture must stay where it was built; `fly` and `window` are
        // null until the scene loads.
        dress = [this, duration](GameObject& root, TimedPopup& p) {
            window = World::Current()->CreateObject("Window", &root);
            // This place differs from both `from` and `to`, so a move to either end would show.
            window->transform().SetLocalPosition({5, 6, 0});
            fly = root.AddComponent<PopupFlyingAnimation>();
            fly->target = window;
            fly->from = {0, -2000};
            fly->to = {0, 100};
            fly->duration = duration;
            p.animation = fly;
        };
    }
};

TEST(PopupFlyingAnimation, ZeroDurationReportsAtOnceBothWaysWithoutMoving) {
    FlyingFixture f(0.0f);
    f.OpenAndLoad();
    EXPECT_FALSE(f.busy()) << "animated in the frame it arrived";
    EXPECT_EQ(f.window->transform().localPosition(), glm::vec3(5, 6, 0));
    SceneManager::ClosePopup();
    f.world.Frame(kFrame);
    EXPECT_FALSE(f.busy()) << "animated out in the frame the close started";
    EXPECT_EQ(f.popup(), nullptr);
}

TEST(PopupFlyingAnimation, FliesInOnAnEasedCurveAndEndsExactlyAtRestAfterAnOverlongFrame) {
    FlyingFixture f(0.5f);
    f.OpenAndLoad();
    std::vector<float> ys;
    for (int i = 0; i < 10; ++i) {
        f.world.Frame(kFrame);
        ys.push_back(f.window->transform().localPosition().y);
    }
    EXPECT_TRUE(f.busy());
    // Ten frames are about 0.17 s of the 0.5 s flight, so the window is still on its way in all
    // the samples.
    for (size_t i = 1; i < ys.size(); ++i)
        EXPECT_GT(ys[i], ys[i - 1]) << "rises towards rest";
    EXPECT_GT(ys[1] - ys[0], ys[9] - ys[8]) << "eases out: fast first, slow near the end";

    f.world.time().timeScale = 50.0f;  // a hitch: the smoothed frame time jumps far past the end
    f.world.Frame(0.3);
    // An exact comparison: the last step has to put the window on `to` itself, not on a value
    // computed past or near it.
    EXPECT_EQ(f.window->transform().localPosition(), glm::vec3(0, 100, 0));
    EXPECT_FALSE(f.busy());
    EXPECT_FALSE(f.fly->running());
}

TEST(PopupFlyingAnimation, FliesOutBackToItsStartThenTheCloseFinishes) {
    FlyingFixture f(0.25f);
    f.OpenAndLoad();
    // 60 frames are one second, four times the flight, so the limit is reached only if the
    // animation never reports.
    for (int i = 0; i < 60 && f.busy(); ++i)
        f.world.Frame(kFrame);
    ASSERT_EQ(f.window->transform().localPosition(), glm::vec3(0, 100, 0));
    SceneManager::ClosePopup();
    f.world.Frame(kFrame);
    EXPECT_TRUE(f.busy()) << "the close waits for the flight";
    for (int i = 0; i < 60 && f.busy(); ++i)
        f.world.Frame(kFrame);
    EXPECT_FALSE(f.busy());
    f.world.Frame(kFrame);
    EXPECT_EQ(f.popup(), nullptr);
}

TEST(PopupPoppingAnimation, ReportsInDurationSecondsAfterAnimateInWithAnOvershoot) {
    PopupFixture f;
    PopupPoppingAnimation* pop = nullptr;
    // `pop` is captured by reference and filled in while `OpenAndLoad` runs, so it must not be
    // used earlier.
    f.dress = [&](GameObject& root, TimedPopup& p) {
        pop = root.AddComponent<PopupPoppingAnimation>();
        p.animation = pop;
    };
    f.OpenAndLoad();
    TimedPopup* popup = f.popup();
    float largest = 0.0f;
    while (f.busy() && f.world.time().time < 2.0) {
        f.world.Frame(kFrame);
        largest = std::max(largest, pop->transform().localScale().x);
    }
    // Counted from the `AnimateIn` call, so the frames spent loading the scene are left out.
    const double took = f.world.time().time - popup->animateInAt;
    // 0.3 s is 18 frames of 1/60 s. Reporting early fails, and so does reporting more than one
    // frame late; the 1e-6 absorbs rounding.
    EXPECT_GE(took, 0.3 - 1e-6);
    EXPECT_LT(took, 0.3 + kFrame + 1e-6) << "reported in the frame its 0.3 s ended";
    EXPECT_GT(largest, 1.0f) << "back ease-out overshoots";
    // The overshoot must be gone by the end, with the scale back at 1.
    EXPECT_FLOAT_EQ(pop->transform().localScale().x, 1.0f);

    SceneManager::ClosePopup();
    f.world.Frame(kFrame);
    for (int i = 0; i < 60 && f.busy(); ++i)
        f.world.Frame(kFrame);
    EXPECT_FALSE(f.busy());
}

}  // namespace
}  // namespace Kestrune
