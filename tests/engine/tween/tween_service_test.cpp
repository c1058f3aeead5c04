// Tweens as game code sees them: values over time, loops, zero duration, stopping, game and real
// time, destroyed targets, callbacks that start and stop tweens, and handles that outlive tweens.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/tween_service.h"
#include "engine/world.h"
#include "platform/log.h"
#include "support/spy.h"

namespace Kestrune::Engine {
namespace {

constexpr double kFrame = 0.25;  // seconds; exact in binary, so tween times land on frames

// `tweens`, `box` and `t` are taken from `world` or from each other, so the order of these members
// matters. Each test gets its own world and therefore no tweens left over from another test.
class TweenServiceTest : public ::testing::Test {
protected:
    World world;
    TweenService& tweens = world.Get<TweenService>();
    GameObject* box = world.CreateObject("box");
    Transform& t = box->transform();

    void Frames(int n, double seconds = kFrame) {
        for (int i = 0; i < n; ++i)
            world.Frame(seconds);
    }
};

TEST_F(TweenServiceTest, MoveFollowsTheDefaultOutQuadAndCompletesOnce) {
    int completed = 0;
    Tween move = tweens.Move(t, {8, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    // One frame is a quarter of the duration, so the first value is 8 * (1 - 0.75^2) = 3.5. The
    // steps get smaller towards the end because the default ease slows down.
    const float expected[] = {8 * 0.4375f, 8 * 0.75f, 8 * 0.9375f, 8.0f};  // 1 - (1 - t)^2
    for (float x : expected) {
        Frames(1);
        EXPECT_FLOAT_EQ(t.position().x, x);
    }
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(move.IsActive());
    // Extra frames show that completion is not reported again and that the value stays on the
    // target.
    Frames(2);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(t.position().x, 8.0f);
}

TEST_F(TweenServiceTest, StartValueIsReadWhenTheTweenStartsAfterItsDelay) {
    // The delay takes two frames and the move two more. From the start value 2 the halfway point
    // is 3; a start read when the tween was created would be 0 and give 2 there.
    tweens.MoveLocal(t, {4, 0, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    t.SetLocalPosition({2, 0, 0});  // moved by game code before the delay ran out
    Frames(2);
    EXPECT_FLOAT_EQ(t.localPosition().x, 2.0f) << "nothing moves during the delay";
    Frames(1);
    EXPECT_FLOAT_EQ(t.localPosition().x, 3.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(t.localPosition().x, 4.0f);
}

struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    // On the frame where one loop ends and another begins, Restart already shows the start value
    // 0, while Yoyo shows the turning point 10. Only the last loop of a Restart rests on 10.
    std::vector<float> xAfterEachFrame;  // linear 0 -> 10 over 1 s, frames of 0.25 s
    bool activeAtEnd;
};

TEST_F(TweenServiceTest, LoopsRestartOrGoThereAndBack) {
    // Nine frames cover 2.25 s. Two loops are over by then, but three need 3 s, so the last two
    // rows are still active and must not have reported completion.
    const LoopCase cases[] = {
        {"restart x2", 2, LoopType::Restart, {2.5f, 5, 7.5f, 0, 2.5f, 5, 7.5f, 10, 10}, false},
        {"yoyo x2", 2, LoopType::Yoyo, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 0}, false},
        {"yoyo x3", 3, LoopType::Yoyo, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f}, true},
        {"endless yoyo", -1, LoopType::Yoyo, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f}, true},
    };
    for (const auto& c : cases) {
        t.SetPosition({0, 0, 0});
        int completed = 0;
        Tween tween =
            tweens.Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
                ++completed;
            });
        for (size_t i = 0; i < c.xAfterEachFrame.size(); ++i) {
            Frames(1);
            EXPECT_NEAR(t.position().x, c.xAfterEachFrame[i], 1e-4f) << c.name << ", frame " << i + 1;
        }
        EXPECT_EQ(tween.IsActive(), c.activeAtEnd) << c.name;
        EXPECT_EQ(completed, c.activeAtEnd ? 0 : 1)
            << c.name << ": completion comes once, after the last loop";
        // The unfinished yoyo tweens would otherwise keep moving `t` during the next case.
        tweens.KillAll();
    }
}

TEST_F(TweenServiceTest, ZeroDurationTakesEffectAtTheNextTweenUpdate) {
    std::vector<std::string> log;
    // Neither the value nor the callback may happen inside this call, which leaves the caller time
    // to chain OnComplete and the other settings first.
    tweens.Scale(t, 3.0f, 0.0f).OnComplete([&] { log.push_back("scaled"); });
    // A delay of 0.5 s is two frames, so after the first frame only the scale has landed.
    tweens.Move(t, {0, 5, 0}, 0.0f).SetDelay(0.5f).OnComplete([&] { log.push_back("moved"); });
    EXPECT_EQ(t.localScale(), glm::vec3(1.0f)) << "not at once: at the next tween update";
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_EQ(t.localScale(), glm::vec3(3.0f));
    EXPECT_EQ(log, (std::vector<std::string>{"scaled"}));
    Frames(1);
    EXPECT_EQ(t.position().y, 5.0f) << "a delayed zero-duration tween lands when its delay ends";
    EXPECT_EQ(log, (std::vector<std::string>{"scaled", "moved"}));
}

TEST_F(TweenServiceTest, KillStopsWithOrWithoutCompleting) {
    struct Case {
        bool complete;
        float x;
        int callbacks;
    };
    // Two frames bring the linear move to 5. A plain kill leaves it there without a callback, and
    // a completing kill puts it on 10 and runs the callback once.
    for (const Case c : {Case{false, 5.0f, 0}, Case{true, 10.0f, 1}}) {
        t.SetPosition({0, 0, 0});
        int callbacks = 0;
        Tween tween = tweens.Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++callbacks; });
        Frames(2);
        tween.Kill(c.complete);
        EXPECT_FALSE(tween.IsActive());
        // This is checked before another frame runs, so the kill itself has to set the final
        // value.
        EXPECT_FLOAT_EQ(t.position().x, c.x) << "complete = " << c.complete;
        Frames(2);
        EXPECT_FLOAT_EQ(t.position().x, c.x) << "a killed tween never steps again";
        EXPECT_EQ(callbacks, c.callbacks) << "complete = " << c.complete;
    }
}

TEST_F(TweenServiceTest, KillOnATargetStopsOnlyItsTweensCompletingThemInStartOrderWhenAsked) {
    GameObject* other = world.CreateObject("other");
    Tween a1 = tweens.Move(t, {1, 0, 0}, 1.0f);
    Tween a2 = tweens.Scale(t, 2.0f, 1.0f);
    // A delayed call has no target of its own; SetTarget ties it to the box so that a kill on the
    // box finds it too.
    Tween call = tweens.DelayedCall(1.0f, [] {}).SetTarget(*box);
    Tween b = tweens.Move(other->transform(), {1, 0, 0}, 1.0f);
    Frames(1);
    std::vector<std::string> completed;
    // The callbacks are attached in the opposite order to the starts, so the result below shows
    // that completion follows start order and not the order in which callbacks were set.
    a2.OnComplete([&] { completed.push_back("scale"); });
    a1.OnComplete([&] { completed.push_back("move"); });
    // A transform stands for the object it belongs to, so this also reaches the call that was tied
    // to `box` itself.
    EXPECT_EQ(tweens.Kill(t, true), 2 + 1) << "the transform's object: both tweens and the tied call";
    EXPECT_EQ(completed, (std::vector<std::string>{"move", "scale"})) << "completions in start order";
    EXPECT_EQ(t.localScale(), glm::vec3(2.0f));
    EXPECT_FALSE(a1.IsActive());
    EXPECT_FALSE(a2.IsActive());
    EXPECT_FALSE(call.IsActive());
    EXPECT_TRUE(b.IsActive());
    // What remains is the move on the other object, and that one is also all KillAll has left to
    // count.
    EXPECT_EQ(tweens.activeCount(), 1);
    EXPECT_EQ(tweens.KillAll(), 1);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenServiceTest, RealTimeTweensIgnoreTheTimeScale) {
    struct Case {
        float timeScale;
        bool realTime;
        float x;  // after 0.5 s of real time, linear 0 -> 10 over 1 s
    };
    // Half a second at scale 0.3 is 0.15 s of game time, or 1.5 of the way to 10. At scale 0 a
    // game-time tween stands still, while the real-time one reaches 5 as usual.
    const Case cases[] = {{1.0f, false, 5.0f},
                          {0.3f, false, 1.5f},
                          {0.0f, false, 0.0f},
                          {0.3f, true, 5.0f},
                          {0.0f, true, 5.0f}};
    for (const auto& c : cases) {
        t.SetPosition({0, 0, 0});
        world.time().timeScale = c.timeScale;
        tweens.Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetRealTime(c.realTime);
        Frames(2);
        EXPECT_NEAR(t.position().x, c.x, 1e-4f)
            << "time scale " << c.timeScale << ", real time " << c.realTime;
        // Each tween lasts longer than its two frames, so it has to be removed before the next
        // case moves the same transform.
        tweens.KillAll();
    }
}

// A component with a colour, standing in for the renderers and UI graphics that get one-line
// fade wrappers over the generic property tween.
class Tint : public Component {
public:
    glm::vec4 colour{1, 1, 1, 1};
    float fieldOfView = 60.0f;  // degrees
};

// The start is read through the getter, but the red, green and blue of the target are taken from
// `tint` at the time of this call. The setter writes the whole colour, so a change made to those
// three channels by other code during the fade is overwritten.
Tween FadeTo(TweenService& tweens, Tint& tint, float alpha, float seconds) {
    return tweens.To(
        tint, [](Tint& c) { return c.colour; }, [](Tint& c, glm::vec4 v) { c.colour = v; },
        glm::vec4(glm::vec3(tint.colour), alpha), seconds);
}

TEST_F(TweenServiceTest, PropertyTweensDriveAComponentAndStopWhenItIsDestroyed) {
    Tint* tint = box->AddComponent<Tint>();
    Tween fade = FadeTo(tweens, *tint, 0.0f, 1.0f).SetEase(Ease::Linear);
    Tween zoom = tweens
                     .To(
                         *tint, [](Tint& c) { return c.fieldOfView; },
                         [](Tint& c, float v) { c.fieldOfView = v; }, 5.0f, 1.0f)
                     .SetRelative()
                     .SetEase(Ease::Linear);
    // Halfway through, the alpha has gone from 1 to 0.5 and the other channels have kept their
    // value.
    Frames(2);
    EXPECT_FLOAT_EQ(tint->colour.w, 0.5f);
    EXPECT_FLOAT_EQ(tint->colour.x, 1.0f);
    EXPECT_FLOAT_EQ(tint->fieldOfView, 62.5f) << "relative: 60 + 5 over 1 s";

    int completions = 0;
    // A callback can still be attached to a tween that is already running.
    fade.OnComplete([&] { ++completions; });
    // Only the component is destroyed here and the box lives on, so the tweens have to follow the
    // life of the component they drive.
    world.Destroy(tint);
    Frames(1);  // the component is freed at the end of this frame
    EXPECT_TRUE(zoom.IsActive() == false && fade.IsActive() == false);
    // Four more frames go past the 1 s at which both tweens would have completed.
    Frames(4);
    EXPECT_EQ(completions, 0) << "a destroyed target stops its tweens silently";
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenServiceTest, DestroyedObjectStopsItsTweensSilentlyAndIsNeverTouched) {
    int calls = 0;
    tweens.Move(t, {10, 0, 0}, 1.0f).OnComplete([&] { ++calls; }).OnUpdate([&] { ++calls; });
    // A value tween only knows its callback. Tying it to the box makes it stop together with the
    // box.
    tweens.To(0.0f, 1.0f, 1.0f, [&](float) { ++calls; }).SetTarget(*box);
    Frames(1);
    const int before = calls;
    world.Destroy(box);
    Frames(1);  // steps once more (the object is alive until the end of the frame), then is freed
    // The count is taken after the frame that frees the box, since that frame may still step the
    // tweens. From here on it must not change.
    const int atFree = calls;
    Frames(4);
    // Without this check the test would also pass if the callbacks had never run at all.
    EXPECT_GT(before, 0);
    EXPECT_EQ(calls, atFree) << "no step and no completion after the object was freed";
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenServiceTest, ValueTweenHandsEachStepsValueToItsCallback) {
    std::vector<float> seen;
    // The start value 10 is not handed over, the last value is exactly 20, and the fifth frame
    // adds nothing because the tween is over.
    tweens.To(10.0f, 20.0f, 1.0f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_EQ(seen, (std::vector<float>{12.5f, 15.0f, 17.5f, 20.0f}));
}

TEST_F(TweenServiceTest, CallbacksMayStartAndStopTweens) {
    std::vector<std::string> log;
    // This handle is filled in only after the first tween is set up. The callback refers to it and
    // reads it when it runs, during the first frame.
    Tween later;
    tweens.Move(t, {1, 0, 0}, 0.25f).OnComplete([&] {
        log.push_back("first done");
        later.Kill();  // not yet stepped in this frame: it never moves
        // This tween is started in the first frame but moves in the second, so x is 1 after one
        // frame and 2 after the next.
        tweens.Move(t, {2, 0, 0}, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
            log.push_back("second done");
        });
    });
    // Declared before the tween is created so that the lambda can refer to it. No step runs before
    // the first frame, so by then the handle is set.
    Tween self;
    self = tweens.To(0.0f, 1.0f, 1.0f, [&](float v) {
        // Cutting the text after four characters turns 0.437500 into "0.43"; it does not round.
        log.push_back("self " + std::to_string(v).substr(0, 4));
        // The running lambda belongs to the tween it stops, so its captures have to stay valid
        // until it returns. The default ease gives 0.4375 and then 0.75, so the kill comes on the
        // second frame.
        if (v >= 0.5f) self.Kill();  // a tween stopping itself from its own step
    });
    later = tweens.Move(t, {0, 0, 9}, 1.0f);
    Frames(1);
    EXPECT_FALSE(later.IsActive());
    EXPECT_FLOAT_EQ(t.position().x, 1.0f) << "a tween started inside a callback moves from the next frame";
    EXPECT_FLOAT_EQ(t.position().z, 0.0f);
    Frames(3);
    EXPECT_FLOAT_EQ(t.position().x, 2.0f);
    // In the second frame "self" comes before "second done" because its tween was started earlier.
    EXPECT_EQ(log, (std::vector<std::string>{"first done", "self 0.43", "self 0.75", "second done"}));
}

TEST_F(TweenServiceTest, HandlesStaySafeAfterTheirTweenEndsAndItsRecordIsReused) {
    Tween old = tweens.Move(t, {1, 0, 0}, 0.25f);
    Frames(1);
    EXPECT_FALSE(old.IsActive());
    Tween fresh = tweens.Move(t, {5, 0, 0}, 1.0f).SetEase(Ease::Linear);  // may take the same pooled record
    EXPECT_TRUE(fresh.IsActive());
    // None of these calls may reach `fresh`. A delay of 3 s, for example, would hold it still
    // through the four frames below, and x would not arrive at 5.
    old.Kill(true);
    old.SetDelay(3.0f).SetLoops(4).OnComplete(
        [] { FAIL() << "a stale handle must not reach the new tween"; });
    // A handle whose tween has ended reports a duration of 0 rather than that of a tween now using
    // the record.
    EXPECT_EQ(old.duration(), 0.0f);
    Frames(4);
    EXPECT_FLOAT_EQ(t.position().x, 5.0f);
    EXPECT_FALSE(Tween().IsActive());
    Tween().Kill();  // a default handle is harmless
}

// Keeps a handle to the tween that moves it, the way game components do.
class Bobber : public Component {
public:
    Tween bob;
};

TEST_F(TweenServiceTest, ACopiedObjectDoesNotShareItsOriginalsTweenHandles) {
    auto* original = box->AddComponent<Bobber>();
    // The loop is endless, so the original tween can only become inactive if something stops it.
    original->bob = tweens.MoveAxis(t, 1, 1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    // Instantiate copies the Bobber along with the box, but the handle in the copy comes out
    // inactive. If it still pointed at the original's tween, the copy could stop a motion that is
    // not its own.
    GameObject* copy = world.Instantiate(*box);
    Bobber* copied = copy->GetComponent<Bobber>();
    EXPECT_FALSE(copied->bob.IsActive()) << "the copy has no tween of its own yet";
    copied->bob.Kill();
    EXPECT_TRUE(original->bob.IsActive()) << "stopping the copy's handle leaves the original moving";
    Tween plain = original->bob;  // outside Instantiate a copy is the same handle
    EXPECT_EQ(plain, original->bob);
}

TEST_F(TweenServiceTest, BadArgumentsAreOneClearLineNotACrash) {
    Platform::LogCapture capture;
    // The negative duration, the loop count of 0 and the delay that is not a number are refused
    // with one error each. The tween itself still lands on its target in the next frame, so a bad
    // delay does not hold it back.
    tweens.Move(t, {1, 0, 0}, -2.0f).SetLoops(0).SetDelay(std::nanf(""));
    EXPECT_EQ(capture.Count(Platform::LogLevel::Error), 3);
    EXPECT_TRUE(capture.Contains("SetLoops(0)"));
    Frames(1);
    EXPECT_FLOAT_EQ(t.position().x, 1.0f) << "a negative duration runs as zero";
}

// Between frames, a tween whose target was freed waits harmlessly for the step that drops it, and
// one whose target's Destroy waits for the frame's end still runs; a tween on an object that
// outlived its destruction (it left the dying tree from an OnDestroy) stops the program.
TEST_F(TweenServiceTest, ATweenOnADestroyedObjectIsCaughtBetweenFrames) {
#if !defined(KESTRUNE_ASSERTS)
    GTEST_SKIP() << "the between-frame checks are compiled in Debug and sanitizer builds only";
#else
    // In this style GoogleTest starts the test program again and reruns this test up to the death
    // check in the new process, so everything above that check is executed twice.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GameObject* freed = world.CreateObject("freed");
    tweens.Move(freed->transform(), {5, 0, 0}, 10.0f);
    tweens.Move(t, {5, 0, 0}, 10.0f);
    Frames(1);
    world.Destroy(freed);
    Frames(1);
    // The box is only marked for destruction here, as no frame follows before the check. The check
    // then sees one target already freed and one still waiting, and has to accept both.
    world.Destroy(box);
    tweens.CheckTargetsAlive();

    GameObject* parent = world.CreateObject("parent");
    GameObject* child = world.CreateObject("child", parent);
    // The Escaper takes the child out of the dying parent, so the child outlives the destruction
    // of its tree while its tween is still there.
    child->AddComponent<Testing::Escaper>();
    tweens.Move(child->transform(), {5, 0, 0}, 10.0f);
    Frames(1);
    world.Destroy(parent);
    Frames(1);
    // The check runs in a separate process that has to stop with this message; the test process
    // itself goes on.
    EXPECT_DEATH(tweens.CheckTargetsAlive(), "a tween still runs on a destroyed object");
#endif
}

}  // namespace
}  // namespace Kestrune::Engine
