// The tween presets as a player sees them: pop-in takes over from a pop-out, the pulse and the bob
// swing there and back, shakes end where they began, slow motion ends after real seconds.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/headless_runner.h"
#include "engine/tween/tween_service.h"
#include "engine/world.h"
#include "framework/simple_tween.h"

namespace Kestrune {
namespace {

// Stands in for the camera component: the shake moves its object.
class Eye : public Engine::Component {};

// A world with one button, stepped at 0.02 s per frame. The order of the members matters: the
// runner, the button, its transform and the tween service all come from the world declared first.
class SimpleTweenTest : public ::testing::Test {
protected:
    Engine::World world;
    Engine::HeadlessRunner runner{world, 0.02};  // 50 frames per real second
    Engine::GameObject* button = world.CreateObject("Button");
    Engine::Transform& t = button->transform();
    Engine::TweenService& tweens = world.Get<Engine::TweenService>();
};

TEST_F(SimpleTweenTest, PopInMidPopOutStopsThePopOutAndEndsAtFullSize) {
    Engine::Tween out = SimpleTween::PopOut(t);
    // Two samples of one curve: after 0.2 s the scale is above 1, and after 0.35 s it has fallen
    // below 0.8.
    runner.RunFor(0.2);
    EXPECT_GT(t.localScale().x, 1.0f) << "back ease-in swells first";
    runner.RunFor(0.15);
    EXPECT_LT(t.localScale().x, 0.8f);
    Engine::Tween in = SimpleTween::PopIn(t);
    // Both tweens write the same scale. If the old one kept running it would pull the button back
    // towards zero.
    EXPECT_FALSE(out.IsActive());
    EXPECT_EQ(tweens.activeCount(), 1);
    runner.RunFor(0.42);
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
    EXPECT_FALSE(in.IsActive());

    SimpleTween::PopOut(t, 0.1f);
    runner.RunFor(0.12);
    EXPECT_FLOAT_EQ(t.localScale().y, 0.0f);
}

TEST_F(SimpleTweenTest, HeartBeatAndUpDownSwingThereAndBackForever) {
    // Start values other than the defaults show that both swings are relative: 2.0 times 1.1 gives
    // 2.2, and the bob adds 0.3 to a height of 1.0.
    t.SetLocalScale(glm::vec3(2.0f));
    t.SetLocalPosition({0.0f, 1.0f, 0.0f});
    Engine::GameObject* badge = world.CreateObject("Badge");
    badge->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    SimpleTween::HeartBeat(t, 1.1f, 0.5f);
    SimpleTween::UpDown(badge->transform());
    runner.RunFor(0.5);
    EXPECT_NEAR(t.localScale().x, 2.2f, 1e-4f);
    EXPECT_NEAR(badge->transform().localPosition().y, 1.3f, 1e-4f);
    runner.RunFor(0.5);
    EXPECT_NEAR(t.localScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(badge->transform().localPosition().y, 1.0f, 1e-4f);
    // The total is 11.25 s. With a full swing each second, this stops a quarter into the twelfth,
    // where the scale is on its way up.
    runner.RunFor(10.25);
    EXPECT_EQ(tweens.activeCount(), 2) << "endless";
    EXPECT_GT(t.localScale().x, 2.0f);
}

TEST_F(SimpleTweenTest, ShakesEndWhereTheyBeganAndIdleNeverEnds) {
    // Away from the origin, so a shake that ended at zero instead of its starting point would be
    // caught.
    t.SetLocalPosition({3.0f, 0.0f, 1.0f});
    SimpleTween::Shake(t);
    runner.RunFor(0.25);
    EXPECT_NE(t.localPosition(), glm::vec3(3.0f, 0.0f, 1.0f)) << "it moves while shaking";
    runner.RunFor(0.3);
    EXPECT_EQ(tweens.activeCount(), 0);
    EXPECT_NEAR(glm::length(t.localPosition() - glm::vec3(3.0f, 0.0f, 1.0f)), 0.0f, 1e-5f);

    Engine::GameObject* camera = world.CreateObject("Camera");
    Eye* eye = camera->AddComponent<Eye>();
    Engine::Tween shake = SimpleTween::Shake(*eye);
    EXPECT_FLOAT_EQ(shake.duration(), 0.5f);

    Engine::Tween idle = SimpleTween::Idle(t, 1.0f, 3.0f);
    EXPECT_FLOAT_EQ(idle.duration(), 5.0f) << "the wobble ignores what is passed";
    // Six times the duration of 5 s, so the tween must have repeated to be still active.
    runner.RunFor(30.0);
    EXPECT_TRUE(idle.IsActive());
}

TEST_F(SimpleTweenTest, SlomoEndsAfterRealSecondsAndRestoresThePhysicsStep) {
    world.time().fixedDeltaTime = 0.01f;
    SimpleTween::Slomo(0.3f, 2.0f);
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.3f);
    // The step to restore is the 0.01 in force when Slomo was called, not the value found at the
    // end.
    world.time().fixedDeltaTime = 0.006f;  // changed meanwhile, as a slow-motion effect might
    // At a scale of 0.3 these 1.96 real seconds are about 0.59 s of game time. A delay counted on
    // the game clock would need about 6.7 real seconds to reach 2.
    runner.RunFor(1.96);
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.3f) << "not before 2 real seconds";
    EXPECT_LT(world.time().time, 0.7) << "the game clock ran at 0.3";
    runner.RunFor(0.06);
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
    EXPECT_FLOAT_EQ(world.time().fixedDeltaTime, 0.01f);
}

}  // namespace
}  // namespace Kestrune
