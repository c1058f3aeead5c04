// The runner: drag steering with its clamp, slowing down to "Idle", the knock-back that resumes
// steering from where the runner stands, the end of the track (combat when the hand is empty, a
// level that ended meanwhile ends once),
// the combat check after a used card, the daily-mission counters, and the start cards dealt by
// the Running entry step.
#include <gtest/gtest.h>

#include "battle/runner_fixture.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "model/type_mission.h"

namespace Kestrune {
namespace {

using Testing::RunnerFixture;

// Drives the runner through pointer input, direct calls and stepped frames of 0.02 s, and checks
// where it goes and which game state follows. Most tests build a fresh fixture for each case, feed
// a press, step once so that the runner notes where the press began, and only then move the
// pointer. The end tests add a trigger box across the track and wait for the state to leave
// Running. Delays are checked from both sides: once shortly before they run out and once after.
// The helper here finds the animator under the runner's model.
Engine::Animator* ModelAnimator(PlayerController* runner) {
    return runner->modelSteve->GetComponentInChildren<Engine::Animator>();
}

// A pixel is worth 0.03 units, counted from where the runner stands at the press, and the target
// is held within 3.5 either way. From x 1 a drag of 50 gives 1 + 1.5 = 2.5; from -2 a drag of -100
// gives -5, held at -3.5.
TEST(PlayerControllerSteering, DragMovesTheTargetThreeUnitsPerHundredPixelsWithinTheBorder) {
    struct Case {
        float startX, dragPixels, targetX;
    };
    const Case cases[] = {{0, 100, 3}, {0, 200, 3.5f}, {0, -150, -3.5f}, {1, 50, 2.5f}, {-2, -100, -3.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from x " << c.startX << ", drag " << c.dragPixels);
        RunnerFixture f;
        f.runner->transform().SetPosition({c.startX, 0, 0});
        f.controller->ChangeState(GameState::Running);
        f.input().FeedPointerDown({270, 400});
        // The press needs a frame of its own; the drag is measured from the pointer position seen
        // here.
        f.run.Step(1);
        EXPECT_TRUE(f.runner->isHold);
        f.input().FeedPointerMove({270 + c.dragPixels, 400});
        f.run.Step(1);
        EXPECT_NEAR(f.runner->des.x, c.targetX, 1e-4f);
        // A hundred frames, each leaving three quarters of the gap, reduce it to practically
        // nothing.
        f.run.RunFor(2.0);
        EXPECT_NEAR(f.position().x, c.targetX, 1e-3f) << "a quarter of the gap closes every frame";
        EXPECT_TRUE(ModelAnimator(f.runner)->IsPlaying("Run"));
    }
}

TEST(PlayerControllerSteering, ReleasingSlowsByFiftyPerSecondToIdleWithoutDrifting) {
    RunnerFixture f;
    f.controller->ChangeState(GameState::Running);
    f.input().FeedPointerDown({270, 400});
    f.run.Step(1);
    f.input().FeedPointerMove({320, 400});
    f.run.RunFor(1.0);
    ASSERT_FLOAT_EQ(f.runner->currentSpeed, f.runner->speed);
    // Taken before the release, so that any sideways movement while slowing down shows too.
    const float x = f.position().x;
    f.input().FeedPointerUp({320, 400});
    f.run.Step(5);  // 0.1 s
    EXPECT_NEAR(f.runner->currentSpeed, f.runner->speed - 5.0f, 1e-3f);
    EXPECT_TRUE(ModelAnimator(f.runner)->IsPlaying("Run"));
    // This is the full braking time from top speed; as 0.1 s of it has already passed, the runner
    // is at rest before the check.
    f.run.RunFor(f.runner->speed / 50.0);
    EXPECT_FLOAT_EQ(f.runner->currentSpeed, 0.0f);
    EXPECT_TRUE(ModelAnimator(f.runner)->IsPlaying("Idle"));
    const float z = f.position().z;
    f.run.RunFor(1.0);
    EXPECT_NEAR(f.position().x, x, 0.02f) << "no sideways drift after the release";
    EXPECT_NEAR(f.position().z, z, 1e-3f);
}

TEST(PlayerControllerKnockBack, SlidesBackIgnoresSteeringThenSteersFromWhereItStands) {
    RunnerFixture f;
    f.controller->ChangeState(GameState::Running);
    f.input().FeedPointerDown({270, 400});
    f.run.Step(1);
    f.input().FeedPointerMove({320, 400});  // 50 px: 1.5 to the right
    f.run.RunFor(1.0);
    const glm::vec3 before = f.position();
    ASSERT_NEAR(before.x, 1.5f, 0.01f);

    f.runner->KnockBack();
    // If this move counted, the target would be 100 x 0.03 = 3 and x would leave 1.5.
    f.input().FeedPointerMove({370, 400});  // ignored while knocked back
    f.run.RunFor(0.96);
    EXPECT_FALSE(f.runner->isControl);
    EXPECT_NEAR(f.position().x, before.x, 1e-4f);
    f.run.RunFor(0.04);
    EXPECT_NEAR(f.position().z, before.z - 2.5f, 1e-3f) << "2.5 back over 1 s";
    // The slide fills 50 frames; control returns on the one after.
    f.run.Step(1);
    EXPECT_TRUE(f.runner->isControl);
    // The start of the drag has moved from 270 to where the pointer is now, although the moves in
    // between were ignored.
    EXPECT_FLOAT_EQ(f.runner->firstPosX, 370.0f);
    // Measured from the new start this is -50 pixels, so 1.5 - 1.5 = 0. With the old start of 270
    // it would be +50 pixels and the target 3.
    f.input().FeedPointerMove({320, 400});  // 50 px left of where the pointer was at recovery
    f.run.Step(1);
    EXPECT_NEAR(f.runner->des.x, before.x - 1.5f, 0.01f) << "relative to where the runner stands";
}

// Adds the end of the track at z 3 and sets the runner going. The box is 7 wide, the full span
// between the steering borders, and the pointer stays pressed because a released runner slows to a
// stop before it gets there.
struct EndFixture : RunnerFixture {
    Engine::GameObject* end = nullptr;
    EndFixture() {
        end = world.CreateObject("End", root);
        end->SetTag("End");
        end->transform().SetPosition({0, 0.03f, 3.0f});
        auto* box = end->AddComponent<Engine::BoxCollider>();
        box->SetSize({7, 3, 0.6f});
        box->SetTrigger(true);
        controller->ChangeState(GameState::Running);
        input().FeedPointerDown({270, 400});
    }
    // Runs until the runner meets the end trigger.
    bool RunToEnd() {
        return run.RunUntil([this] { return controller->currentState != GameState::Running; }, 20.0);
    }
};

TEST(PlayerControllerEnd, TheHandOverIsCombatTwoSecondsLaterOnlyWhenTheHandIsEmpty) {
    for (bool withCard : {false, true}) {
        SCOPED_TRACE(withCard ? "one card in the hand" : "empty hand");
        EndFixture f;
        if (withCard) f.runner->GetSelectedCardStart(CardType::Sword);
        ASSERT_TRUE(f.RunToEnd());
        EXPECT_EQ(f.controller->currentState, GameState::Strategy);
        EXPECT_FALSE(f.runner->isControl);
        EXPECT_FALSE(f.runner->gameObject().GetComponent<Engine::BoxCollider>()->enabled());
        // The collider is off at once, but the body's removal is only checked after a further
        // frame.
        f.run.Step(1);
        EXPECT_EQ(f.runner->gameObject().GetComponent<Engine::RigidBody>(), nullptr) << "the body is removed";
        // With the frame before it this makes 1.82 s, just short of the two-second move; the next
        // 0.3 s goes past it.
        f.run.RunFor(1.8);
        EXPECT_EQ(f.controller->currentState, GameState::Strategy) << "before the runner reaches its spot";
        f.run.RunFor(0.3);
        EXPECT_EQ(f.controller->currentState, withCard ? GameState::Strategy : GameState::Combat);
        // The end stands at (0, 0.03, 3), so the spot is (0, 1.03, 5.68).
        EXPECT_NEAR(glm::distance(f.position(), f.end->transform().position() + glm::vec3(0, 1, 2.68f)), 0.0f,
                    1e-3f);
        // The model has shrunk to nothing, and the hand is what remains visible.
        EXPECT_NEAR(f.runner->modelSteve->transform().localScale().x, 0.0f, 1e-5f);
        EXPECT_TRUE(f.runner->handAnim->gameObject().activeInHierarchy());
    }
}

TEST(PlayerControllerEnd, ALevelEndedWhileTheRunnerMovesToItsSpotEndsOnce) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won in the strategy view" : "lost in the strategy view");
        EndFixture f;
        // Kept from before the run, since a win raises it. Ending twice would raise it by 2 and
        // play the sounds twice.
        const int level = Profile::Level();
        ASSERT_TRUE(f.RunToEnd());
        (won ? f.controller->listEnemy : f.controller->listPlayer).clear();
        // One side's list is now empty, and the strategy view's end check finds that within a
        // single frame.
        f.run.Step(1);
        ASSERT_EQ(f.controller->currentState, GameState::End);
        f.run.RunFor(5.0);  // past the runner reaching its spot and the win screen's 2 s
        EXPECT_EQ(f.controller->currentState, GameState::End);
        EXPECT_EQ(Profile::Level(), level + (won ? 1 : 0));
        EXPECT_EQ(f.services.Plays("castle"), won ? 1 : 0);
        EXPECT_EQ(f.services.Plays("win"), won ? 1 : 0);
        EXPECT_EQ(f.services.Plays("lose"), won ? 0 : 1);
    }
}

TEST(PlayerControllerCombatCheck, AUsedCardStartsCombatOneSecondLaterIfTheHandIsEmptyAndTheLevelGoesOn) {
    struct Case {
        int cardsLeft;
        GameState phaseMeanwhile;
        GameState expected;
    };
    const Case cases[] = {{0, GameState::Strategy, GameState::Combat},
                          {1, GameState::Strategy, GameState::Strategy},
                          {0, GameState::End, GameState::End}};  // a level lost meanwhile stays lost
    for (const Case& c : cases) {
        RunnerFixture f;
        for (int i = 0; i < c.cardsLeft; ++i)
            f.runner->GetSelectedCardStart(CardType::Shield);
        // Assigned directly instead of through ChangeState, so that no entry step runs and only
        // the delayed check can change the state.
        f.controller->currentState = GameState::Strategy;
        auto* cam = f.cameraObject->GetComponent<Engine::Camera>();
        const float fov = cam->fieldOfView;
        f.runner->StartCombat();
        f.controller->currentState = c.phaseMeanwhile;
        f.run.RunFor(0.9);
        EXPECT_EQ(f.controller->currentState, c.phaseMeanwhile);
        // That is 2.1 s in all: combat begins after one second, and the rest lets the camera
        // finish widening by 5 degrees.
        f.run.RunFor(1.2);
        EXPECT_EQ(f.controller->currentState, c.expected);
        EXPECT_NEAR(cam->fieldOfView, fov + (c.expected == GameState::Combat ? 5.0f : 0.0f), 1e-3f);
    }
}

TEST(PlayerControllerMissions, EveryMissionInProgressGetsItsCounterAndTheCountersEmpty) {
    RunnerFixture f;
    Profile::AddDailyMissionDoing(0, TypeMission::CollectCards, 1);
    Profile::AddDailyMissionDoing(1, TypeMission::CollectCards, 5);
    Profile::AddDailyMissionDoing(2, TypeMission::KillSpiders, 0);
    Profile::AddDailyMissionDoing(3, TypeMission::LoseBattles, 2);
    f.runner->timeCollectCard = 2;
    f.runner->spiderKilled = 4;
    f.runner->timeWin = 1;
    f.runner->timeUsePlus = 3;
    // Each mission gains the counter of its own kind: 1 + 2 = 3 and 5 + 2 = 7 for the cards, 0 + 4
    // for the spiders, and 2 + 0 for the losses. Counters without a mission, such as the wins
    // here, are emptied as well.
    f.runner->CalculateDailyMission();
    const auto& missions = Profile::TakeListMissionDoing();
    ASSERT_EQ(missions.size(), 4u);
    EXPECT_EQ(missions[0].currentProgress, 3);
    EXPECT_EQ(missions[1].currentProgress, 7) << "a second mission of the same kind gets the counter too";
    EXPECT_EQ(missions[2].currentProgress, 4);
    EXPECT_EQ(missions[3].currentProgress, 2);
    for (int counter : {f.runner->timeWin, f.runner->timeCollectCard, f.runner->timeUsePlus,
                        f.runner->timeUseEvolve, f.runner->spiderKilled, f.runner->timeLose})
        EXPECT_EQ(counter, 0);
}

TEST(GameControllerRunning, EnteringRunningTwiceDealsTheChosenCardsOnce) {
    RunnerFixture f;
    Profile::AddCardSelected(0, CardType::Dino);
    Profile::AddCardSelected(1, CardType::xN);
    f.random.Script({2});  // the xN start amount: 4
    f.controller->ChangeState(GameState::Running);
    f.controller->ChangeState(GameState::Running);
    // Dealing on both entries would leave four cards.
    ASSERT_EQ(f.runner->listCard.size(), 2u);
    EXPECT_EQ(f.runner->listCard[0]->cardType, CardType::Dino);
    EXPECT_EQ(f.runner->listCard[1]->cardType, CardType::xN);
    EXPECT_FLOAT_EQ(f.runner->listCard[1]->amount, 4.0f);
}

TEST(PlayerControllerDropMarker, RisesByTwoThenHides) {
    RunnerFixture f;
    f.runner->ActionDragToUnit({1, 0, 40});
    // The same marker object serves every drop, so this pointer stays good after the second call.
    Engine::GameObject* marker = f.runner->dragToUnit.Get();
    EXPECT_TRUE(marker->activeSelf());
    f.run.RunFor(0.25);
    f.runner->ActionDragToUnit({2, 0, 41});  // a new drop restarts it
    // By now 0.71 s have passed since the first drop. Its hiding has to be cancelled by the
    // second, or the marker would already be gone.
    f.run.RunFor(0.46);
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_NEAR(marker->transform().position().y, 2.0f, 0.02f);
    f.run.RunFor(0.06);
    EXPECT_FALSE(marker->activeSelf());
}

}  // namespace
}  // namespace Kestrune
