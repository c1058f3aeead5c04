// Tweens of transforms: the long-way spin, rotations the short way, jumps, punches and shakes
// that come back to where they began, single-axis moves and world moves under a parent.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <functional>
#include <string>

#include "engine/tween/tween_service.h"
#include "engine/world.h"

namespace Kestrune::Engine {
namespace {

// Members are initialised in the order they are declared: `world` comes first, and `card` has to
// come before `t`, which refers to its transform.
class TransformTweenTest : public ::testing::Test {
protected:
    World world;
    TweenService& tweens = world.Get<TweenService>();
    GameObject* card = world.CreateObject("card");
    Transform& t = card->transform();
};

// Heading of +Z about the up axis, in degrees.
float Heading(const Transform& t) {
    // With the arguments in this order, +Z gives 0 degrees and +X gives 90. The result wraps at
    // half a turn, so it cannot tell 270 from -90, and callers have to add up steps to see full
    // turns.
    const glm::vec3 f = t.localRotation() * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
}

TEST_F(TransformTweenTest, SpinTurnsTheLongWayWhenAskedAndTheShortWayOtherwise) {
    struct Case {
        const char* name;
        float startYaw;
        float targetYaw;
        RotateMode mode;
        bool relative;
        float expectedTurn;  // degrees, summed frame by frame (positive: the heading of Euler +Y)
    };
    const Case cases[] = {
        {"two full turns", 0, 720, RotateMode::Beyond360, false, 720},
        {"three quarters the long way", 0, 270, RotateMode::Beyond360, false, 270},
        {"by an angle from 90", 90, 360, RotateMode::Beyond360, true, 360},
        {"270 the short way", 0, 270, RotateMode::Shortest, false, -90},
        {"720 the short way is no turn", 0, 720, RotateMode::Shortest, false, 0},
    };
    // Which way Euler +Y turns the heading in this engine's handedness.
    t.SetLocalEulerAngles({0, 90, 0});
    // Turns are measured against the direction a +90 Euler yaw really gives, so the expected
    // values in the table hold whichever way Heading counts.
    const float sign = Heading(t) > 0 ? 1.0f : -1.0f;
    for (const auto& c : cases) {
        t.SetLocalEulerAngles({0, c.startYaw, 0});
        // A relative target is added to the start: from 90 by 360 turns once fully and ends at
        // heading 90. Without it, the target is the final angle itself.
        Tween spin = tweens.RotateLocal(t, {0, c.targetYaw, 0}, 0.6f, c.mode).SetRelative(c.relative);
        float turned = 0.0f;
        float last = Heading(t);
        // The spin takes 0.6 s, about 12 frames of 0.05 s. The limit of 40 only matters if it
        // never ends.
        for (int frame = 0; frame < 40 && spin.IsActive(); ++frame) {
            world.Frame(0.05);
            const float now = Heading(t);
            float step = now - last;  // each frame turns less than half a turn
            // Going from 170 to -170 degrees reads as -340 and is corrected to +20. This works
            // only while a frame turns less than 180 degrees; 720 degrees over 12 frames is 60 on
            // average.
            while (step > 180.0f)
                step -= 360.0f;
            while (step < -180.0f)
                step += 360.0f;
            turned += step;
            last = now;
        }
        EXPECT_FALSE(spin.IsActive()) << c.name;
        EXPECT_NEAR(turned * sign, c.expectedTurn, 0.05f) << c.name;
        // The sum above shows the path, this line the landing. The remainder drops whole turns, so
        // an expected 90 + 360 = 450 matches a heading of 90.
        EXPECT_NEAR(std::remainder(Heading(t) * sign - (c.startYaw + c.expectedTurn), 360.0f), 0.0f, 0.05f)
            << c.name;
    }
}

TEST_F(TransformTweenTest, JumpHopsAboveTheStraightPathAndLandsOnTheTarget) {
    // Two hops of height 2 share the 1 s, so each lasts 0.5 s. Frames of 0.25 s therefore fall on
    // a top, a landing, a top and the final landing.
    tweens.Jump(t, {4, 0, 0}, 2.0f, 2, 1.0f).SetEase(Ease::Linear);
    const glm::vec3 expected[] = {{1, 2, 0}, {2, 0, 0}, {3, 2, 0}, {4, 0, 0}};  // hop tops at 1/4 and 3/4
    for (const auto& p : expected) {
        world.Frame(0.25);
        EXPECT_NEAR(t.position().x, p.x, 1e-5f);
        EXPECT_NEAR(t.position().y, p.y, 1e-5f);
    }
}

TEST_F(TransformTweenTest, PunchesAndShakesMoveAndComeBackExactlyToTheStart) {
    struct Case {
        std::string name;
        // Starting and reading go through functions so that one loop can drive position and scale
        // tweens alike.
        std::function<Tween(TweenService&, Transform&)> start;
        std::function<glm::vec3(const Transform&)> read;
        float farthest;    // largest offset from the start on any axis
        // An elastic punch swings through to the other side of its start, while one with
        // elasticity 0 stays on the side it was pushed to.
        bool behindStart;  // whether x ever goes below its start value
    };
    auto localPos = [](const Transform& tr) { return tr.localPosition(); };
    auto scale = [](const Transform& tr) { return tr.localScale(); };
    const Case cases[] = {
        {"punch, elastic",
         [](TweenService& s, Transform& tr) {
             return s.PunchPosition(tr, {1, 0, 0}, 1.0f, 4, 1.0f);
         },
         localPos, 1.0f, true},
        {"punch, no elasticity",
         [](TweenService& s, Transform& tr) {
             return s.PunchPosition(tr, {1, 0, 0}, 1.0f, 4, 0.0f);
         },
         localPos, 1.0f, false},
        {"punch scale",
         [](TweenService& s, Transform& tr) {
             return s.PunchScale(tr, {0.5f, 0.5f, 0.5f}, 1.0f);
         },
         scale, 0.5f, true},
        {"shake", [](TweenService& s, Transform& tr) { return s.ShakePosition(tr, 0.5f, 1.0f, 20); },
         localPos, 0.5f, true},
    };
    for (const auto& c : cases) {
        // The start is not zero, so a tween that came back to the origin instead of to its start
        // would fail.
        t.SetLocalPosition({1, 2, 3});
        t.SetLocalScale({1, 1, 1});
        const glm::vec3 start = c.read(t);
        Tween tween = c.start(tweens, t);
        float farthest = 0.0f;
        bool behind = false;
        // 1/64 s is exact in binary, so 64 frames make exactly the 1 s each tween lasts, and the
        // last frame lands on its end.
        for (int frame = 0; frame < 64; ++frame) {
            world.Frame(1.0 / 64.0);
            const glm::vec3 d = c.read(t) - start;
            farthest = std::max({farthest, std::abs(d.x), std::abs(d.y), std::abs(d.z)});
            // The small margin keeps rounding noise around the start from counting as a swing
            // behind it.
            behind = behind || d.x < -1e-4f;
        }
        EXPECT_FALSE(tween.IsActive()) << c.name;
        // The comparison is exact on purpose: any error left here would add up when an effect is
        // played again and again on the same object.
        EXPECT_EQ(c.read(t), start) << c.name << " ends exactly where it began";
        // The lower bound catches an effect that does nothing. It is loose because a frame need
        // not fall on the peak.
        EXPECT_GT(farthest, 0.2f * c.farthest) << c.name << " moved";
        EXPECT_LE(farthest, c.farthest + 1e-4f) << c.name << " stays within its strength";
        EXPECT_EQ(behind, c.behindStart) << c.name;
    }
}

TEST_F(TransformTweenTest, SingleAxisMovesLeaveTheOtherAxesToOtherTweens) {
    // After 0.25 s y is halfway up at 1.5 and x is at 2. At 0.75 s y is halfway back down, again
    // 1.5, while x has gone on to 6. If either tween wrote the whole position, it would undo the
    // other's axis.
    tweens.MoveAxis(t, 1, 3.0f, 0.5f, true).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    tweens.MoveAxis(t, 0, 8.0f, 1.0f, true).SetEase(Ease::Linear);
    world.Frame(0.25);
    EXPECT_EQ(t.localPosition(), glm::vec3(2.0f, 1.5f, 0.0f));
    world.Frame(0.25);
    world.Frame(0.25);
    EXPECT_EQ(t.localPosition(), glm::vec3(6.0f, 1.5f, 0.0f));
}

TEST_F(TransformTweenTest, WorldMovesAndRotationsReachTheirWorldTargetUnderAMovedParent) {
    GameObject* holder = world.CreateObject("holder");
    holder->transform().SetLocalPose({10, 0, 0}, EulerDegrees(0, 90, 0), glm::vec3(2.0f));
    // Passing false keeps the local pose, so the card moves to the holder's place and takes on its
    // turn and its scale of 2.
    card->SetParent(holder, false);
    // Being relative, this adds (10, 0, 1) to the holder's (10, 0, 0) and ends at (20, 0, 1).
    tweens.MoveLocal(holder->transform(), {10, 0, 1}, 0.5f).SetRelative();  // the parent moves as well
    // The local position that matches this world target changes on each frame as the holder moves.
    // Both end at 0.5 s, so the last step has to be worked out from the holder's final pose.
    tweens.Move(t, {0, 5, 0}, 0.5f);
    tweens.Rotate(t, {36, 0, 0}, 0.5f);
    for (int i = 0; i < 2; ++i)
        world.Frame(0.25);
    EXPECT_NEAR(glm::distance(holder->transform().position(), glm::vec3(20, 0, 1)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(t.position(), glm::vec3(0, 5, 0)), 0.0f, 1e-4f);
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::abs(glm::dot(t.rotation(), EulerDegrees(36, 0, 0))), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace Kestrune::Engine
