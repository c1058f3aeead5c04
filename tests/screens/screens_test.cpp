// The level's screens end to end: the first drag on the home screen starts the run and reports
// the level start once; a win's screen continues to the next level.
#include <gtest/gtest.h>

#include "battle/game_controller.h"
#include "battle/gameplay.h"
#include "battle/level_start.h"
#include "battle/ui_controller.h"
#include "engine/headless_runner.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"
#include "framework/level_manager.h"
#include "framework/profile.h"
#include "framework/scene_manager.h"
#include "screens/screens.h"
#include "screens/win_ui.h"
#include "support/memory_services.h"

namespace Kestrune {
namespace {

// Plays the real gameplay scene without a display, from the home screen into the run and from a
// win into the next level. Each test builds its own GameFixture, which registers the gameplay
// scene and the screens, opens the scene and steps 20 frames, so the controllers and the home
// screen exist before the test body starts. Input goes in as pointer events with frames stepped
// between them, because nothing moves until the runner steps. Results are read back from the
// controllers, SceneManager, Profile and the events counted by the memory services.
struct GameFixture {
    Testing::MemoryServices services;
    LevelSession session;
    std::unique_ptr<Engine::World> world = std::make_unique<Engine::World>();
    // Bound to the world above, so it must stay declared after it. At this step 30 frames are one
    // second of game time.
    Engine::HeadlessRunner run{*world, 1.0 / 30.0};

    GameFixture() {
        RegisterGameplayScene(*world, KESTRUNE_CONTENT_DIR, session);
        RegisterScreens(*world);
        SceneManager::OpenScene(SceneID::Gameplay);
        run.Step(20);
    }
    ~GameFixture() {
        // Destroyed by hand, because members would otherwise go only after this body, when the
        // level is already unloaded.
        world.reset();
        LevelManager::Unload();
    }
    // Gives the press, each move and the release a frame of its own, so the drag is seen as
    // movement. A drag of 120 to the right moves in steps of 30, 60, 90 and 120.
    void Drag(glm::vec2 from, glm::vec2 to) {
        world->input().FeedPointerDown(from);
        run.Step(1);
        for (int i = 1; i <= 4; ++i) {
            world->input().FeedPointerMove(from + (to - from) * (static_cast<float>(i) / 4.0f));
            run.Step(1);
        }
        world->input().FeedPointerUp(to);
        run.Step(1);
    }
    int Events(const std::string& name) const { return services.Events(name); }
};

TEST(Screens, TheFirstDragStartsTheRunOnce) {
    GameFixture f;
    ASSERT_NE(SceneManager::GetLoadedScene(SceneID::HomeUI), nullptr);
    ASSERT_NE(SceneManager::GetLoadedScene(SceneID::GlobalUI), nullptr);
    ASSERT_NE(GameController::Instance(), nullptr);
    EXPECT_EQ(GameController::Instance()->currentState, GameState::Wait);

    const glm::vec2 middle = f.world->Get<Engine::UiSystem>().screenSize() * 0.5f;
    f.Drag(middle, middle + glm::vec2(120, 0));
    EXPECT_TRUE(UiController::Instance()->isPlay);
    EXPECT_EQ(GameController::Instance()->currentState, GameState::Running);
    EXPECT_EQ(Gameplay::Instance()->state(), Gameplay::State::Play);
    // The second drag goes the other way while the run is on, so the count below would read 2 if
    // each drag reported a start.
    f.Drag(middle, middle - glm::vec2(120, 0));
    EXPECT_EQ(f.Events("level_1_start"), 1);
}

TEST(Screens, AWinContinuesToTheNextLevel) {
    GameFixture f;
    GameController* controller = GameController::Instance();
    ASSERT_NE(controller, nullptr);
    // An empty enemy list together with the Combat state is enough for the controller to begin the
    // win sequence in the steps below.
    controller->listEnemy.clear();  // as if the fight was won
    controller->currentState = GameState::Combat;
    f.run.Step(90);  // the win sequence: 1 s of game time, 1 s of real time
    EXPECT_EQ(f.Events("level_1_complete"), 1);
    // The level is already raised while the win screen is still open, so closing the screen only
    // has to load it.
    EXPECT_EQ(Profile::Level(), 2);
    auto* win = dynamic_cast<WinUI*>(SceneManager::GetLoadedScene(SceneID::WinUI));
    ASSERT_NE(win, nullptr);
    win->Close();
    // Level 2 has a new-character step, so closing the win leads to that panel first, and this
    // second call moves on to the level.
    win->CloseNewCharPanel();
    f.run.Step(30);
    EXPECT_EQ(f.session.levelName, "Level02");
    EXPECT_EQ(SceneManager::GetLoadedScene(SceneID::WinUI), nullptr);
    EXPECT_NE(SceneManager::GetLoadedScene(SceneID::HomeUI), nullptr)
        << "the new level starts under its home screen";
    EXPECT_EQ(GameController::Instance()->currentState, GameState::Wait);
}

TEST(Screens, TheFirstLevelPointsFromTheHandToTheArmyWhenTheBattlefieldTurnsIntoView) {
    GameFixture f;
    UiController* ui = UiController::Instance();
    ASSERT_NE(ui, nullptr);
    Engine::GameObject* pointer = ui->hand.Get();
    ASSERT_NE(pointer, nullptr) << "the home screen hands its pointer to the UiController";
    EXPECT_FALSE(pointer->activeSelf());
    const glm::vec2 middle = f.world->Get<Engine::UiSystem>().screenSize() * 0.5f;
    f.Drag(middle, middle + glm::vec2(120, 0));  // starts the run
    GameController* controller = GameController::Instance();
    ASSERT_EQ(controller->currentState, GameState::Running);
    // The runner runs while the pointer is held.
    f.world->input().FeedPointerDown(middle);
    f.run.Step(1);
    // The limit of 3000 frames is 100 s of game time, so a runner that gets stuck fails the
    // assertion below instead of hanging the test.
    for (int i = 0; i < 3000 && controller->currentState == GameState::Running; ++i)
        f.run.Step(1);
    ASSERT_NE(controller->currentState, GameState::Running) << "the runner reaches the end of the track";
    f.world->input().FeedPointerUp(middle);
    f.run.Step(1);
    EXPECT_FALSE(pointer->activeSelf()) << "not before the view has turned";
    // 75 frames are 2.5 s, half a second more than the turn takes.
    f.run.Step(75);  // the 2 s turn
    EXPECT_TRUE(pointer->activeSelf());
}

}  // namespace
}  // namespace Kestrune
