// A whole run of a small level, loaded from content like the game loads one and steered through
// the pointer only: the runner picks up the two track cards and the two keys it steers onto,
// earns 50 coins per card, and at the end of the track hands over to the strategy view with the
// cards fanned in front of the camera.
#include <gtest/gtest.h>

#include "battle/game_controller.h"
#include "battle/gameplay.h"
#include "battle/level.h"
#include "battle/level_builder.h"
#include "battle/level_data.h"
#include "battle/level_start.h"
#include "battle/player_base.h"
#include "battle/player_controller.h"
#include "battle/ui_controller.h"
#include "cards/card.h"
#include "engine/animation/animator.h"
#include "engine/headless_runner.h"
#include "engine/world.h"
#include "framework/level_manager.h"
#include "framework/profile.h"
#include "platform/random.h"
#include "platform/services.h"
#include "support/level_run.h"

namespace Kestrune {
namespace {

// The small fixture level, seed 3.
struct ScriptedRun : Testing::LevelRun {
    ScriptedRun() : LevelRun(KESTRUNE_TEST_FIXTURES "/run", "RunShort", 3) {}
};

TEST(ScriptedRun, TheRunnerCollectsWhatItSteersOntoAndHandsOverAtTheEnd) {
    ScriptedRun s;
    ASSERT_NE(PlayerController::Instance(), nullptr);
    ASSERT_NE(s.controller, nullptr);
    EXPECT_EQ(s.controller->currentState, GameState::Wait);
    s.gameplay->CoinsEarned = 0;

    // The touch field's first drag starts the run; the runner takes the press that begins a steer.
    UiController::Instance()->OnDragStart();
    ASSERT_EQ(s.controller->currentState, GameState::Running);
    s.world.input().FeedPointerDown({270.0f, 300.0f});
    s.run.Step(1);
    ASSERT_TRUE(s.runner().isHold);

    ASSERT_TRUE(s.SteerUntil(-50.0f, 7.0f));  // 1.5 to the left: the PlusN card at z 6
    EXPECT_NEAR(s.x(), -1.5f, 0.05f);
    ASSERT_TRUE(s.SteerUntil(50.0f, 17.0f));  // 1.5 to the right: the Sword card at 12, a key at 16
    EXPECT_NEAR(s.x(), 1.5f, 0.05f);
    ASSERT_TRUE(s.SteerUntil(-50.0f, 30.0f));  // back left: the key at 19, then the end at 24
    EXPECT_EQ(s.controller->currentState, GameState::Strategy);

    PlayerController& r = s.runner();
    ASSERT_EQ(r.listCard.size(), 2u);
    EXPECT_EQ(r.listCard[0]->cardType, CardType::PlusN);
    EXPECT_FLOAT_EQ(r.listCard[0]->amount, 3.0f);
    EXPECT_EQ(r.listCard[1]->cardType, CardType::Sword);
    for (Card* card : r.listCard) {
        EXPECT_TRUE(card->isCollect);
        EXPECT_EQ(card->gameObject().parent(), r.cardPlayer.Get()) << "held by the hand holder";
        Engine::GameObject* face = card->gameObject().child(0);
        EXPECT_FALSE(face->GetComponent<Engine::Animator>()->enabled()) << "it no longer floats";
        EXPECT_EQ(face->transform().localPosition(), glm::vec3(0, 1, 0));
    }
    const Engine::GameObject* track = s.world.Find("Track");
    ASSERT_NE(track, nullptr);
    int keysShown = 0;
    for (size_t i = 0; i < track->childCount(); ++i)
        keysShown += track->child(i)->CompareTag("Key") && track->child(i)->activeSelf();
    EXPECT_EQ(keysShown, 0) << "a collected key is hidden";
    EXPECT_EQ(s.gameplay->CoinsEarned, 100) << "50 per track card";
    EXPECT_EQ(r.countKeyCollectOnPlay, 2);
    EXPECT_EQ(r.timeCollectCard, 2);
    EXPECT_EQ(s.services.Plays("card"), 2);
    EXPECT_EQ(s.services.Plays("key"), 2);

    // Two seconds later the runner stands at its strategy spot and the hand still holds cards.
    s.world.input().FeedPointerUp({220.0f, 300.0f});
    s.run.RunFor(3.0);
    EXPECT_EQ(s.controller->currentState, GameState::Strategy);
    EXPECT_NEAR(r.transform().position().z, 24.0f + 2.68f, 1e-3f);
}

}  // namespace
}  // namespace Kestrune
