// Animator: the state after Play and after a trigger, unknown names warned once, clips that
// carry a child along a path (looping or not, then on to the next state), and copies.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/world.h"
#include "platform/log.h"

namespace Kestrune::Engine {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;

// A runner-like controller: Idle (still), Run (the hand sweeps a path, looping), Dead (the body
// falls over once, then lies still in Down).
std::shared_ptr<const AnimatorController> UnitController() {
    auto c = std::make_shared<AnimatorController>();
    AnimatorState idle{"Idle", {}, 1.0f, ""};
    AnimatorState run{"Run", {}, 1.0f, ""};
    run.clip.loop = true;
    run.clip.tracks.push_back(
        {"Body/Hand",  // a square sweep, 2 units a side, once a second
         AnimatedProperty::LocalPosition,
         {{0.0f, {0, 0, 0}}, {0.25f, {2, 0, 0}}, {0.5f, {2, 0, 2}}, {0.75f, {0, 0, 2}}, {1.0f, {0, 0, 0}}}});
    AnimatorState dead{"Dead", {}, 1.0f, "Down"};
    dead.clip.tracks.push_back(
        {"Body", AnimatedProperty::LocalEulerAngles, {{0.0f, {0, 0, 0}}, {0.5f, {90, 0, 0}}}});
    AnimatorState down{"Down", {}, 1.0f, ""};
    c->states = {idle, run, dead, down};
    c->transitions = {{"Go", "Idle", "Run"}, {"Stop", "Run", "Idle"}, {"Die", "", "Dead"}};
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    World world;
    GameObject* unit = world.CreateObject("unit");
    GameObject* body = world.CreateObject("Body", unit);
    GameObject* hand = world.CreateObject("Hand", body);
    Animator* anim = unit->AddComponent<Animator>(UnitController());

    void Frames(int n, double seconds = 0.25) {
        for (int i = 0; i < n; ++i)
            world.Frame(seconds);
    }
};

TEST_F(AnimatorTest, StartsInTheEntryStateAndReportsPlayAndTriggers) {
    EXPECT_EQ(anim->currentState(), "Idle") << "the first state when no entry state is named";
    struct Step {
        bool play;  // Play(name), else SetTrigger(name)
        const char* name;
        const char* state;  // current state right after it
    };
    const Step steps[] = {
        {true, "Run", "Run"},   {false, "Stop", "Idle"},
        {false, "Go", "Run"},   {false, "Die", "Dead"},  // a transition from any state
        {true, "Idle", "Idle"},
    };
    for (const auto& s : steps) {
        if (s.play) {
            anim->Play(s.name);
        } else {
            anim->SetTrigger(s.name);
        }
        EXPECT_EQ(anim->currentState(), s.state) << (s.play ? "after Play " : "after trigger ") << s.name;
        EXPECT_TRUE(anim->IsPlaying(s.state));
    }
}

TEST_F(AnimatorTest, ATriggerWaitsForAStateThatTakesItUnlessReset) {
    for (bool reset : {false, true}) {
        anim->Play("Idle");
        anim->SetTrigger("Stop");  // no transition from Idle takes it
        EXPECT_EQ(anim->currentState(), "Idle");
        if (reset) anim->ResetTrigger("Stop");
        anim->Play("Run");
        EXPECT_EQ(anim->currentState(), "Run");
        Frames(1);
        EXPECT_EQ(anim->currentState(), reset ? "Run" : "Idle") << "reset " << reset;
    }
}

TEST_F(AnimatorTest, UnknownStatesAndTriggersAreIgnoredWithOneWarningEach) {
    LogCapture capture;
    anim->Play("Run");
    for (int i = 0; i < 3; ++i) {
        anim->Play("Jump");
        anim->SetTrigger("Fly");
    }
    EXPECT_EQ(anim->currentState(), "Run");
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "'Jump'"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "'Fly'"), 1);
}

TEST_F(AnimatorTest, LoopingClipCarriesAChildAlongItsPath) {
    anim->Play("Run");
    const glm::vec3 expected[] = {{1, 0, 0}, {2, 0, 0}, {2, 0, 1}, {2, 0, 2}, {1, 0, 2},
                                  {0, 0, 2}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}};  // round the square and on
    for (const auto& p : expected) {
        Frames(1, 0.125);
        EXPECT_EQ(hand->transform().localPosition(), p) << "at " << anim->stateTime() << " s";
    }
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.125f);
}

TEST_F(AnimatorTest, PlayingTheCurrentStateEveryFrameKeepsItGoingAndATimeJumpsInIt) {
    for (int i = 0; i < 3; ++i) {
        anim->Play("Run");  // as a runner does on every frame the pointer is held
        Frames(1, 0.125);
    }
    EXPECT_EQ(hand->transform().localPosition(), glm::vec3(2, 0, 1));
    anim->Play("Run", 0.75f);
    Frames(1, 0.125);
    EXPECT_EQ(hand->transform().localPosition(), glm::vec3(0, 0, 1));
}

TEST_F(AnimatorTest, ClipThatDoesNotLoopHoldsItsEndThenGoesToItsNextState) {
    world.time().timeScale = 0.5f;  // animators run in game time unless told otherwise
    anim->SetTrigger("Die");
    Frames(2);  // 0.25 s of game time: half way over
    EXPECT_NEAR(body->transform().localEulerAngles().x, 45.0f, 1e-3f);
    EXPECT_EQ(anim->currentState(), "Dead");
    Frames(2);
    EXPECT_EQ(anim->currentState(), "Down");
    EXPECT_NEAR(body->transform().localEulerAngles().x, 90.0f, 1e-3f) << "the body stays fallen";
}

TEST_F(AnimatorTest, ACopyPlaysItsOwnChildrenAndADisabledAnimatorHoldsStill) {
    anim->Play("Run");
    GameObject* copy = world.Instantiate(*unit);
    auto* copyAnim = copy->GetComponent<Animator>();
    ASSERT_NE(copyAnim, nullptr);
    EXPECT_EQ(copyAnim->currentState(), "Run");
    anim->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(copy->FindChild("Body")->FindChild("Hand")->transform().localPosition(), glm::vec3(2, 0, 0));
    EXPECT_EQ(hand->transform().localPosition(), glm::vec3(0, 0, 0)) << "the original is switched off";
}

TEST_F(AnimatorTest, MissingChildIsOneWarningAndTheRestOfTheClipStillPlays) {
    LogCapture capture;
    world.Destroy(hand);
    Frames(1);
    anim->Play("Run");
    Frames(3);
    anim->Play("Run");
    Frames(1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "Body/Hand"), 1);
    EXPECT_EQ(anim->currentState(), "Run");
}

}  // namespace
}  // namespace Kestrune::Engine
