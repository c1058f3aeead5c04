// The tween demonstration scene as a player sees it: the three looks run on their own, and the
// four buttons pop the cone out and in, slow the game for two real seconds and shake the camera.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/headless_runner.h"
#include "engine/world.h"
#include "framework/tween_demo.h"

namespace Kestrune {
namespace {

class TweenDemoScene : public ::testing::Test {
protected:
    TweenDemoScene() {
        RegisterTweenDemoScene(world);
        EXPECT_TRUE(world.scenes().LoadAdditive(TweenDemo::kSceneName));
        runner.Step();
        demo = world.FindObjectOfType<TweenDemo>();
    }
    Engine::World world;
    Engine::HeadlessRunner runner{world, 0.02};  // 50 frames per real second
    TweenDemo* demo = nullptr;
};

TEST_F(TweenDemoScene, TheThreeLooksRunOnTheirOwn) {
    ASSERT_NE(demo, nullptr);
    // The looks began in the scene's first frame (0.02 s ago), from the layout's height 1 and scale 1.
    const glm::vec3 idleStart{-3.0f, 1.0f, 0.0f};
    const float bobStart = 1.0f;
    runner.RunFor(0.48);
    EXPECT_NEAR(demo->upDownObject->transform().localPosition().y, bobStart + 0.3f, 0.01f)
        << "top of the bob";
    EXPECT_NEAR(demo->heartBeatObject->transform().localScale().x, 1.2f, 0.01f) << "peak of the pulse";
    EXPECT_NE(demo->idleObject->transform().position(), idleStart) << "the wobble moves";
    runner.RunFor(0.5);
    EXPECT_NEAR(demo->upDownObject->transform().localPosition().y, bobStart, 0.01f) << "and back";
    EXPECT_NEAR(demo->heartBeatObject->transform().localScale().x, 1.0f, 0.01f);
}

TEST_F(TweenDemoScene, TheButtonsPopSlowAndShake) {
    ASSERT_NE(demo, nullptr);
    Engine::Transform& cone = demo->popObject->transform();
    demo->popOutButton->Click();
    runner.RunFor(0.2);
    demo->popInButton->Click();  // takes over from the pop-out midway
    runner.RunFor(0.42);
    EXPECT_NEAR(cone.localScale().x, 1.0f, 1e-4f);

    demo->popOutButton->Click();
    runner.RunFor(0.42);
    EXPECT_NEAR(cone.localScale().x, 0.0f, 1e-4f);

    demo->slomoButton->Click();
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.3f);
    runner.RunFor(1.9);
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.3f);
    runner.RunFor(0.2);
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f) << "back after two real seconds";

    Engine::Transform& camera = demo->shakeCamera->transform();
    const glm::vec3 rest = camera.position();
    demo->shakeButton->Click();
    runner.Step(5);
    EXPECT_NE(camera.position(), rest);
    runner.RunFor(0.6);
    EXPECT_LT(glm::length(camera.position() - rest), 1e-4f) << "the shake ends where it began";
}

}  // namespace
}  // namespace Kestrune
