// The level camera and the small decorating behaviours.
#include <gtest/gtest.h>

#include "battle/camera_controller.h"
#include "battle/game_controller.h"
#include "battle/small_behaviours.h"
#include "engine/headless_runner.h"
#include "engine/render/camera.h"
#include "engine/world.h"

namespace Kestrune {
namespace {

// Compares each component separately, so a failure shows which axis is off. It is used for
// positions, directions and angles in degrees alike.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A runner at the origin and a tagged camera at (0, 6, -8). Camera and target are assigned before
// the first step, so the controller already has both when it first runs; the tests then find the
// offset (0, 6, -8) in place.
struct CameraFixture {
    Engine::World world;
    GameController* game = world.CreateObject("GameController")->AddComponent<GameController>();
    Engine::GameObject* runner = world.CreateObject("Runner");
    Engine::GameObject* camObject = world.CreateObject("Main Camera");
    CameraController* controller = nullptr;
    Engine::HeadlessRunner run{world, 0.05};

    CameraFixture() {
        camObject->SetTag("MainCamera");
        camObject->transform().SetPosition({0, 6, -8});
        auto* cam = camObject->AddComponent<Engine::Camera>();
        controller = camObject->AddComponent<CameraController>();
        controller->cam = cam;
        controller->target = runner;
        run.Step(1);
    }
};

TEST(CameraController, FollowsTheRunnerOnlyWhileRunning) {
    CameraFixture f;
    ExpectNear(f.controller->offset, {0, 6, -8});
    f.game->currentState = GameState::Running;
    f.runner->transform().SetPosition({1, 0, 20});
    f.run.Step(1);
    // Runner (1, 0, 20) plus offset (0, 6, -8), reached in a single step, so the follow has no
    // smoothing.
    ExpectNear(f.camObject->transform().position(), {1, 6, 12});
    PlayerBase* someone = reinterpret_cast<PlayerBase*>(0x1);  // both sides standing: no end check fires
    f.game->listPlayer.push_back(someone);
    f.game->listEnemy.push_back(someone);
    f.game->currentState = GameState::Strategy;
    // Ten units further on; a camera still following would be at z = 22.
    f.runner->transform().SetPosition({1, 0, 30});
    f.run.Step(1);
    ExpectNear(f.camObject->transform().position(), {1, 6, 12});  // the phase left Running
    // Emptied before the fixture is destroyed, since the entries must not be dereferenced.
    f.game->listPlayer.clear();
    f.game->listEnemy.clear();
}

TEST(CameraController, StrategyViewAndFieldOfView) {
    CameraFixture f;
    f.controller->TurnCameratoStragetyStage({5, 3, 80});
    f.controller->ChangeFieldOfView(5);
    f.run.Step(20);  // 1 s: the field of view is there, the move half way in time
    EXPECT_NEAR(f.controller->cam->fieldOfView, 65.0f, 1e-3f);
    // 41 steps of 0.05 s are 2.05 s in all, one step more than the 2 s move, so rounding in the
    // summed time cannot leave it unfinished.
    f.run.Step(21);
    // Only the z of the given point shows in the result: 80 less 0.3. The x of 5 and the y of 3
    // give way to 0 and 10.
    ExpectNear(f.camObject->transform().position(), {0, 10, 79.7f});
    ExpectNear(f.camObject->transform().eulerAngles(), {36, 0, 0});
}

TEST(SmallBehaviours, SpinsAndFacing) {
    Engine::World world;
    auto* spin = world.CreateObject("spin")->AddComponent<AutoRotate>();
    auto* round = world.CreateObject("round")->AddComponent<AutoRound>();
    round->speed = 2.0f;
    auto* drift = world.CreateObject("drift")->AddComponent<RotateArbitrary>();
    drift->speed = {0, 30, 0};
    Engine::GameObject* cam = world.CreateObject("cam");
    cam->SetTag("MainCamera");
    cam->AddComponent<Engine::Camera>();
    cam->transform().SetPosition({0, 0, -10});
    auto* label = world.CreateObject("label")->AddComponent<UiLookCamera>();
    label->transform().SetPosition({0, 0, 5});
    Engine::HeadlessRunner(world, 0.1).Step(10);  // 1 s of updates
    EXPECT_NEAR(spin->transform().eulerAngles().z, 10.0f, 1e-2f);
    EXPECT_NEAR(round->transform().eulerAngles().y, 0.0f, 1e-2f) << "off while isRound is false";
    round->isRound = true;
    // A second runner continues in the same world, so `drift` has turned for 2 s by the end: 30
    // degrees per second gives 60. `round` turns only during this second one, and its -2 degrees
    // read as 358.
    Engine::HeadlessRunner(world, 0.1).Step(10);
    EXPECT_NEAR(round->transform().eulerAngles().y, 358.0f, 1e-2f) << "(0, -1, 0) x 2 for 1 s";
    EXPECT_NEAR(drift->transform().eulerAngles().y, 60.0f, 0.01f);
    // The label at z = 5 faces the camera at z = -10, which is straight along -z.
    ExpectNear(label->transform().forward(), {0, 0, -1});
}

}  // namespace
}  // namespace Kestrune
