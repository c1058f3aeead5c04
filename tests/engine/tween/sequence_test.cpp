// Sequences and delayed calls: the order and time of every callback, loops of a whole timeline,
// stopping a sequence with and without completing it, and what a sequence refuses to hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/tween/tween_service.h"
#include "engine/world.h"
#include "platform/log.h"

namespace Kestrune::Engine {
namespace {

using Strings = std::vector<std::string>;

// The references below are initialised from `world`, so `world` has to stay the first member.
// GoogleTest builds a new fixture for each test, so game time starts over and `log` starts empty.
class SequenceTest : public ::testing::Test {
protected:
    World world;
    TweenService& tweens = world.Get<TweenService>();
    Transform& t = world.CreateObject("card")->transform();
    Strings log;
    double origin = 0.0;  // game time the current case started at

    // The default step of 0.25 s is exact in binary, so game times add up without rounding and
    // stamps such as "@0.75" can be compared as text.
    void Frames(int n, double seconds = 0.25) {
        for (int i = 0; i < n; ++i)
            world.Frame(seconds);
    }
    // Records `what` with the game time of the frame it happened in.
    SmallFunction<void()> Note(std::string what) {
        // The time is read when the callback runs, not when Note is called. The lambda keeps
        // `this`, so it may only run while the fixture is alive.
        return [this, what = std::move(what)] {
            log.push_back(fmt::format("{} @{}", what, world.time().time - origin));
        };
    }
};

TEST_F(SequenceTest, AppendJoinIntervalAndCallbacksRunInTimelineOrder) {
    Sequence seq = tweens.CreateSequence();
    // On the timeline the move and the scale share 0 to 0.5 s, the interval ends at 0.75, the
    // callback sits at 0.75, and the last move runs from 0.75 to 1.25. A Join adds no length here
    // because it is as long as the tween it joins.
    seq.Append(tweens.Move(t, {4, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete(Note("moved")))
        .Join(tweens.Scale(t, 2.0f, 0.5f).OnComplete(Note("scaled")))
        .AppendInterval(0.25f)
        .AppendCallback(Note("callback"))
        .Append(tweens.MoveLocal(t, {4, 1, 0}, 0.5f).OnComplete(Note("rose")));
    seq.OnComplete(Note("sequence"));
    EXPECT_FLOAT_EQ(seq.duration(), 1.25f);

    Frames(1);
    EXPECT_FLOAT_EQ(t.position().x, 2.0f);
    EXPECT_GT(t.localScale().x, 1.0f) << "a joined tween runs alongside";
    // Six frames in all reach 1.5 s, one frame past the end, so a callback that ran twice would
    // show up in the log.
    Frames(5);
    EXPECT_EQ(log, (Strings{"moved @0.5", "scaled @0.5", "callback @0.75", "rose @1.25", "sequence @1.25"}));
    EXPECT_EQ(t.position(), glm::vec3(4, 1, 0));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, ASequenceInsideASequenceKeepsItsPlaceOnTheTimeline) {
    Sequence inner = tweens.CreateSequence();
    inner.AppendCallback(Note("inner start")).AppendInterval(0.5f).AppendCallback(Note("inner end"));
    // Two plays of 0.5 s make the inner sequence 1 s long. Placed after the outer interval it
    // covers 0.25 to 1.25 s, which gives the outer duration checked below.
    inner.SetLoops(2);
    Sequence outer = tweens.CreateSequence();
    outer.AppendInterval(0.25f).Append(inner).AppendCallback(Note("outer end"));
    EXPECT_FLOAT_EQ(outer.duration(), 1.25f);
    Frames(6);
    // At 0.75 s the first play ends and the second begins within one frame. The end callback has
    // to come before the start callback of the next play, although both carry the same time.
    EXPECT_EQ(log, (Strings{"inner start @0.25", "inner end @0.75", "inner start @0.75", "inner end @1.25",
                            "outer end @1.25"}));
}

TEST_F(SequenceTest, DelayedCallsFireInGameOrRealTimeInStartOrder) {
    world.time().timeScale = 0.5f;  // game time runs at half speed: 0.125 s a frame
    tweens.DelayedCall(0.5f, Note("game 0.5"));
    // This call counts unscaled time, so it is due after two frames, when game time is only 0.25
    // s. That is the same frame as the two "game 0.25" calls, and it comes first because it was
    // started before them.
    tweens.DelayedCall(0.5f, Note("real 0.5"), true);
    tweens.DelayedCall(0.25f, Note("game 0.25"));
    tweens.DelayedCall(0.25f, Note("game 0.25 second"));
    Tween stopped = tweens.DelayedCall(0.25f, Note("stopped"));
    stopped.Kill();
    Frames(1);
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_EQ(log, (Strings{"real 0.5 @0.25", "game 0.25 @0.25", "game 0.25 second @0.25"}));
    // Four frames bring game time to 0.5 s. The size check below also shows that the killed call
    // never fired.
    Frames(2);
    EXPECT_EQ(log.back(), "game 0.5 @0.5");
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(SequenceTest, ATenthOfASecondAtSixtyFramesASecondIsSixFrames) {
    int fired = 0;
    int frames = 0;
    tweens.DelayedCall(0.1f, [&] { ++fired; });
    Sequence seq = tweens.CreateSequence();
    // Both intervals are 0.1 s, so the callbacks are due at 0.1 and 0.2 s, or frames 6 and 12. The
    // delayed call above shares the first of these moments.
    seq.AppendInterval(0.1f).AppendCallback([&] { ++fired; }).AppendInterval(0.1f).AppendCallback([&] {
        ++fired;
    });
    // The limit of 20 frames ends the loop with a failed check instead of a hang if a callback
    // never fires.
    while (fired < 2 && frames < 20) {
        world.Frame(1.0 / 60.0);
        ++frames;
    }
    EXPECT_EQ(frames, 6) << "frame times summed in floats fall just short of 0.1 s";
    for (int i = 0; i < 6; ++i)
        world.Frame(1.0 / 60.0);
    EXPECT_EQ(fired, 3) << "the second interval also ends on its sixth frame";
}

TEST_F(SequenceTest, LoopsOfATimelineRunItsCallbacksOncePerForwardPlay) {
    struct Case {
        LoopType type;
        int loops;
        float x;
        int callbacks;
    };
    // Callbacks count forward plays only: three restarts give 3, there and back gives 1, and
    // there, back and there again gives 2. The final x follows the last direction, 0 after an even
    // number of yoyo plays and 10 after an odd one.
    for (const Case c : {Case{LoopType::Restart, 3, 10.0f, 3}, Case{LoopType::Yoyo, 2, 0.0f, 1},
                         Case{LoopType::Yoyo, 3, 10.0f, 2}}) {
        t.SetPosition({0, 0, 0});
        int callbacks = 0;
        Sequence seq = tweens.CreateSequence();
        seq.Append(tweens.Move(t, {10, 0, 0}, 0.5f).SetEase(Ease::Linear)).AppendCallback([&] {
            ++callbacks;
        });
        seq.SetLoops(c.loops, c.type);
        Frames(1);
        EXPECT_FLOAT_EQ(t.position().x, 5.0f);
        // One play lasts two frames and one frame has already run, so this goes one frame beyond
        // the end of the last loop.
        Frames(2 * c.loops);
        EXPECT_FLOAT_EQ(t.position().x, c.x) << "loops " << c.loops;
        EXPECT_EQ(callbacks, c.callbacks) << "loops " << c.loops;
        EXPECT_FALSE(seq.IsActive());
    }
}

TEST_F(SequenceTest, KillingASequenceCompletesWhatIsAheadOnlyWhenAsked) {
    for (bool complete : {false, true}) {
        log.clear();
        // The world is shared by both passes and its clock keeps running, so the second pass needs
        // a new origin to get the same stamps as the first.
        origin = world.time().time;
        t.SetPosition({0, 0, 0});
        Sequence seq = tweens.CreateSequence();
        seq.Append(tweens.Move(t, {1, 0, 0}, 0.25f).OnComplete(Note("first")))
            .AppendCallback(Note("between"))
            .Append(tweens.Move(t, {5, 0, 0}, 1.0f).OnComplete(Note("second")))
            .OnComplete(Note("all"));
        // At 0.5 s the first move and the callback are behind, and the second move is a quarter of
        // the way through its 1 s.
        Frames(2);
        // With `complete` set, the rest finishes inside this call, before another frame runs,
        // which is why "second" and "all" are stamped 0.5. What already ran at 0.25 is not run
        // again.
        seq.Kill(complete);
        Frames(2);
        if (complete) {
            EXPECT_EQ(log, (Strings{"first @0.25", "between @0.25", "second @0.5", "all @0.5"}));
            EXPECT_FLOAT_EQ(t.position().x, 5.0f);
        } else {
            EXPECT_EQ(log, (Strings{"first @0.25", "between @0.25"}));
            EXPECT_LT(t.position().x, 5.0f);
        }
    }
}

TEST_F(SequenceTest, StoppingATweenInsideASequenceLeavesTheRestRunning) {
    GameObject* other = world.CreateObject("other");
    Sequence seq = tweens.CreateSequence();
    seq.Append(tweens.Move(other->transform(), {3, 0, 0}, 0.5f).OnComplete(Note("other")))
        .Join(tweens.Move(t, {3, 0, 0}, 0.5f).OnComplete(Note("card")))
        .AppendCallback(Note("end"));
    Frames(1);
    // Only the one tween that targets `other` is counted; the sequence holding it is not stopped.
    EXPECT_EQ(tweens.Kill(*other), 1);
    Frames(2);
    // The stopped tween logs nothing, yet the callback after it still comes at 0.5 s, because the
    // joined move keeps its place and length.
    EXPECT_EQ(log, (Strings{"card @0.5", "end @0.5"}));
    EXPECT_LT(other->transform().position().x, 3.0f);
}

TEST_F(SequenceTest, RefusesEndlessTweensAndDoublePlacementWithAClearLine) {
    Platform::LogCapture capture;
    Tween endless = tweens.Move(t, {1, 0, 0}, 1.0f).SetLoops(-1, LoopType::Yoyo);
    Tween once = tweens.Scale(t, 2.0f, 1.0f);
    Sequence a = tweens.CreateSequence();
    Sequence b = tweens.CreateSequence();
    // Of the four appends here only `once` into `a` is accepted. The endless tween, the second
    // placement of `once` and the sequence put into itself log one error each, so `a` lasts 1 s
    // and `b` stays empty.
    a.Append(endless).Append(once);
    b.Append(once);
    a.Append(a);
    EXPECT_EQ(capture.Count(Platform::LogLevel::Error), 3);
    EXPECT_TRUE(capture.Contains("endless"));
    EXPECT_FLOAT_EQ(a.duration(), 1.0f);
    EXPECT_FLOAT_EQ(b.duration(), 0.0f);
    EXPECT_TRUE(endless.IsActive()) << "a refused tween keeps running on its own";
}

}  // namespace
}  // namespace Kestrune::Engine
