// Input snapshots: what components see during a frame, whatever arrived between frames.
#include <gtest/gtest.h>

#include "engine/input.h"

namespace Kestrune::Engine {
namespace {

// Plays frames by hand to pin when input becomes visible: Feed calls stand for events arriving
// between frames, Snapshot closes the interval, and the getters then answer for that frame. Press
// and release flags last for one snapshot, while held state and touches carry over until released
// or ended. Here the press and the release fall in the same interval, so both flags show although
// the pointer is no longer held.
TEST(Input, PressAndReleaseBetweenTwoFramesShowBoth) {
    Input in;
    in.FeedPointerDown({10, 20});
    in.FeedPointerMove({15, 25});
    in.FeedPointerUp({16, 26});
    in.Snapshot();
    EXPECT_TRUE(in.pointerDown());
    EXPECT_TRUE(in.pointerUp());
    EXPECT_FALSE(in.pointerHeld());
    EXPECT_EQ(in.pointerPosition(), glm::vec2(16, 26));
    in.Snapshot();
    EXPECT_FALSE(in.pointerDown());
    EXPECT_FALSE(in.pointerUp());
}

TEST(Input, HeldPointerAndKeysLastUntilReleased) {
    Input in;
    in.FeedPointerDown({1, 1});
    in.FeedKeyDown(Key::C);
    in.FeedKeyDown(Key::C);  // auto-repeat is not a second press
    in.Snapshot();
    EXPECT_TRUE(in.pointerDown());
    EXPECT_TRUE(in.keyDown(Key::C));
    in.FeedPointerMove({5, 9});
    in.Snapshot();
    EXPECT_FALSE(in.pointerDown());
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_EQ(in.pointerPosition(), glm::vec2(5, 9));
    EXPECT_FALSE(in.keyDown(Key::C));
    EXPECT_TRUE(in.keyHeld(Key::C));
    // Lets go of the pointer and of C together; the next Snapshot reports both as ordinary
    // releases.
    in.ReleaseAll();  // focus lost
    in.Snapshot();
    EXPECT_TRUE(in.pointerUp());
    EXPECT_TRUE(in.keyUp(Key::C));
    EXPECT_FALSE(in.keyHeld(Key::C));
}

TEST(Input, EscapeIsTheBackKey) {
    Input in;
    in.FeedKeyDown(Key::Escape);
    in.Snapshot();
    EXPECT_TRUE(in.backPressed());
    // No release of Escape was fed, so this shows that backPressed follows the press and not the
    // hold.
    in.Snapshot();
    EXPECT_FALSE(in.backPressed());
    in.FeedBack();
    in.Snapshot();
    EXPECT_TRUE(in.backPressed());
}

TEST(Input, TouchPhasesAcrossFrames) {
    Input in;
    in.FeedTouch(3, TouchPhase::Began, {100, 100});
    in.FeedTouch(3, TouchPhase::Moved, {110, 100});
    in.Snapshot();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began) << "began this frame, even though it moved";
    EXPECT_EQ(in.touches()[0].position, glm::vec2(110, 100));
    in.Snapshot();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
    in.FeedTouch(3, TouchPhase::Moved, {120, 90});
    in.Snapshot();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
    // Measured from the previous snapshot's position: (120, 90) - (110, 100) = (10, -10).
    EXPECT_EQ(in.touches()[0].deltaPosition, glm::vec2(10, -10));
    in.FeedTouch(3, TouchPhase::Ended, {120, 90});
    in.Snapshot();
    // An ended touch stays listed for one snapshot so that its end can be seen, then goes.
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    in.Snapshot();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, PointerOverUiIsAnsweredByTheToolkit) {
    Input in;
    // With no query set the answer is false.
    EXPECT_FALSE(in.IsPointerOverUi());
    in.SetPointerOverUiQuery([](glm::vec2 p) { return p.y > 1800; });
    in.FeedPointerMove({10, 1900});
    in.Snapshot();
    EXPECT_TRUE(in.IsPointerOverUi());
}

}  // namespace
}  // namespace Kestrune::Engine
