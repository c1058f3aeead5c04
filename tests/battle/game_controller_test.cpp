// The battle flow's end checks: lose beats win, one win raises the level once, the win screen
// opens 1 s of game time and 1 s of real time after the check; the developer keys.
#include <gtest/gtest.h>

#include "battle/game_controller.h"
#include "battle/level.h"
#include "engine/headless_runner.h"
#include "engine/tween/tween_service.h"
#include "engine/world.h"
#include "framework/profile.h"
#include "framework/scene_base.h"
#include "framework/scene_manager.h"
#include "support/memory_services.h"

namespace Kestrune {
namespace {

using Engine::GameObject;

struct FlowFixture {
    Testing::MemoryServices services;
    Engine::World world;
    GameController* controller = nullptr;
    PlayerBase* unit =
        reinterpret_cast<PlayerBase*>(0x1);  // the lists hold units; only emptiness matters here

    FlowFixture() {
        for (SceneID id : {SceneID::WinUI, SceneID::LoseUI}) {
            world.scenes().Register(std::string(SceneNames::GetSceneName(id)), [this](Engine::Scene&) {
                world.CreateObject("screen")->AddComponent<Scene>();
            });
        }
        controller = world.CreateObject("controller")->AddComponent<GameController>();
        world.Frame(0.02);
    }
    bool Open(SceneID id) { return SceneManager::GetLoadedScene(id) != nullptr; }
    int Plays(std::string_view name) const { return services.Plays(name); }
};

TEST(GameControllerEnd, BothSidesEmptyInOneFrameIsALoss) {
    FlowFixture f;
    const int level = Profile::Level();
    f.controller->currentState = GameState::Combat;
    Engine::HeadlessRunner(f.world, 0.02).RunFor(3.0);
    EXPECT_EQ(f.controller->currentState, GameState::End);
    EXPECT_TRUE(f.Open(SceneID::LoseUI));
    EXPECT_FALSE(f.Open(SceneID::WinUI));
    EXPECT_EQ(f.Plays("lose"), 1) << "the check runs once";
    EXPECT_EQ(Profile::Level(), level);
}

TEST(GameControllerEnd, AWinRaisesTheLevelOnceAndOpensTheWinScreenTwoSecondsLater) {
    FlowFixture f;
    const int level = Profile::Level();
    f.controller->listPlayer.push_back(f.unit);
    f.controller->currentState = GameState::Strategy;  // no enemy placed: a win at once
    Engine::HeadlessRunner run(f.world, 0.1);
    run.Step(1);
    EXPECT_EQ(f.controller->currentState, GameState::End);
    EXPECT_EQ(f.Plays("castle"), 1);
    // Timed calls made during a frame's Update count that frame's time (frames of 0.1 s here).
    run.Step(8);
    EXPECT_EQ(Profile::Level(), level) << "0.9 s after the check";
    run.Step(1);
    EXPECT_EQ(Profile::Level(), level + 1);
    run.Step(9);
    EXPECT_FALSE(f.Open(SceneID::WinUI)) << "1.9 s after the check";
    run.Step(3);
    EXPECT_TRUE(f.Open(SceneID::WinUI));
    EXPECT_EQ(f.Plays("win"), 1);
    run.Step(30);
    EXPECT_EQ(Profile::Level(), level + 1) << "one win, one level";
    f.controller->listPlayer.clear();
}

TEST(GameControllerEnd, TheWinScreenWaitsRealTimeWhenGameTimeIsSlowed) {
    FlowFixture f;
    f.controller->listPlayer.push_back(f.unit);
    f.controller->currentState = GameState::Combat;
    Engine::HeadlessRunner run(f.world, 0.1);
    run.Step(11);  // past 1 s of game time
    f.world.time().timeScale = 0.0f;
    run.Step(12);  // 1.2 s of real time with game time stopped
    EXPECT_TRUE(f.Open(SceneID::WinUI));
    f.controller->listPlayer.clear();
}

TEST(GameControllerKeys, CSetsCombatAndOtherPhasesCheckNothing) {
    FlowFixture f;
    EXPECT_EQ(f.controller->currentState, GameState::Wait);
    f.world.Frame(0.02);
    EXPECT_EQ(f.controller->currentState, GameState::Wait) << "no checks while waiting";
    f.controller->listPlayer.push_back(f.unit);
    f.controller->listEnemy.push_back(f.unit);
    f.world.input().FeedKeyDown(Engine::Key::C);
    f.world.Frame(0.02);
    EXPECT_EQ(f.controller->currentState, GameState::Combat);
    f.controller->listPlayer.clear();
    f.controller->listEnemy.clear();
}

}  // namespace
}  // namespace Kestrune
