/*
 * Feeds finger events to a TouchTracker by hand and checks the frames that NextFrame gives back.
 * Down, Move, Up and Cancel queue the phases of a touch, and NextFrame hands them out one per
 * call, so the order and number of calls is what these tests are about. Down and Up also take the
 * button under the finger, or an empty Ref for none. A touch that begins on a button is kept from
 * the game and can come out as a press instead. Pending tells whether more frames are still due.
 */
#include "engine/draw/touch_tracker.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/draw/scene_fixture.h"

namespace twofold {
namespace {

using testing::SceneTest;

class TouchTrackerTest : public SceneTest {
 protected:
  // All buttons share one position and size. That does no harm, because the tests pass the button
  // to Down and Up themselves and the coordinates do not choose it.
  Ref<Button> MakeButton(const char* operation) {
    return AddButton(Canvas(), operation, {100.0f, 100.0f}, {80.0f, 40.0f}).GetRef<Button>();
  }
  // gtest builds a new fixture for each test, so no queued touch carries over from one test to the
  // next.
  TouchTracker tracker;
};

TEST_F(TouchTrackerTest, APressAndReleaseBetweenTwoFramesGiveABeganFrameThenAnEndedFrame) {
  tracker.Down({10.0f, 20.0f}, {});
  tracker.Up({60.0f, 25.0f}, {});

  const TouchTracker::Frame began = tracker.NextFrame();
  EXPECT_EQ(began.input.touchCount, 1);
  EXPECT_EQ(began.input.firstTouchPhase, TouchPhase::Began);
  EXPECT_EQ(began.input.firstTouchPosition, (Vec2{10.0f, 20.0f}));

  // The release came 50 units to the right of the press without a Move, and still no Moved frame
  // is put between: the Ended frame simply takes the position of the release.
  const TouchTracker::Frame ended = tracker.NextFrame();
  EXPECT_EQ(ended.input.touchCount, 1) << "a touch that ends is still counted in its last frame";
  EXPECT_EQ(ended.input.firstTouchPhase, TouchPhase::Ended);
  EXPECT_EQ(ended.input.firstTouchPosition, (Vec2{60.0f, 25.0f}));

  EXPECT_EQ(tracker.NextFrame().input.touchCount, 0);
  EXPECT_FALSE(tracker.Pending());
}

TEST_F(TouchTrackerTest, MovesBetweenFramesFoldIntoOneMovedFrameAtTheLatestPosition) {
  tracker.Down({0.0f, 0.0f}, {});
  tracker.Move({5.0f, 0.0f}, {});
  tracker.Move({9.0f, 1.0f}, {});
  EXPECT_EQ(tracker.NextFrame().input.firstTouchPhase, TouchPhase::Began);
  const TouchTracker::Frame moved = tracker.NextFrame();
  EXPECT_EQ(moved.input.firstTouchPhase, TouchPhase::Moved);
  EXPECT_EQ(moved.input.firstTouchPosition, (Vec2{9.0f, 1.0f}));
  // No event came since the last frame, so the finger reads as Stationary at the position it last
  // had.
  const TouchTracker::Frame held = tracker.NextFrame();
  EXPECT_EQ(held.input.firstTouchPhase, TouchPhase::Stationary);
  EXPECT_EQ(held.input.firstTouchPosition, (Vec2{9.0f, 1.0f}));
  EXPECT_TRUE(tracker.Pending()) << "a finger that is down keeps frames coming";
}

TEST_F(TouchTrackerTest, CancellingEndsTheTouchWithACancelledFrameAndIgnoresItsRelease) {
  tracker.Down({3.0f, 4.0f}, {});
  // Takes the Began frame out of the queue, so that only the move and the cancel are left to
  // check.
  tracker.NextFrame();
  tracker.Move({30.0f, 4.0f}, {});
  tracker.Cancel();
  // The touch is already over when this release arrives, so x = 50 shows up in no frame.
  tracker.Up({50.0f, 4.0f}, {});
  EXPECT_EQ(tracker.NextFrame().input.firstTouchPhase, TouchPhase::Moved);
  // Cancel carries no position; the frame repeats the last one known, from the move to x = 30.
  const TouchTracker::Frame cancelled = tracker.NextFrame();
  EXPECT_EQ(cancelled.input.firstTouchPhase, TouchPhase::Cancelled);
  EXPECT_EQ(cancelled.input.firstTouchPosition, (Vec2{30.0f, 4.0f}));
  EXPECT_EQ(tracker.NextFrame().input.touchCount, 0);
}

TEST_F(TouchTrackerTest, ATapPressesItsButtonInTheFirstFrameAfterTheRelease) {
  const Ref<Button> button = MakeButton("_SetHome");
  tracker.Down({100.0f, 100.0f}, button);
  EXPECT_FALSE(tracker.NextFrame().press) << "nothing is pressed while the finger is down";
  // The release is a little away from the press. What makes it a tap is that both name the same
  // button.
  tracker.Up({102.0f, 101.0f}, button);
  EXPECT_EQ(tracker.NextFrame().press, button);
  EXPECT_FALSE(tracker.NextFrame().press);

  // Down and up between two frames: the press comes at once, in the next frame.
  tracker.Down({100.0f, 100.0f}, button);
  tracker.Up({100.0f, 100.0f}, button);
  const TouchTracker::Frame first = tracker.NextFrame();
  EXPECT_EQ(first.input.touchCount, 0) << "the button owns the touch; the game sees none";
  EXPECT_EQ(first.press, button);
  EXPECT_FALSE(tracker.NextFrame().press);
}

TEST_F(TouchTrackerTest, PressAndReleaseOnDifferentButtonsOrOffAButtonPressNothing) {
  const Ref<Button> home = MakeButton("_SetHome");
  const Ref<Button> reset = MakeButton("_SetReset");
  struct Case {
    Ref<Button> down, up;
  } cases[] = {{home, reset}, {home, {}}, {{}, home}, {{}, {}}};
  // A touch that begins off a button goes to the game and takes a Began and an Ended frame. Asking
  // for two frames checks both for a press and leaves the tracker idle for the next case.
  for (const Case& c : cases) {
    tracker.Down({0.0f, 0.0f}, c.down);
    tracker.Up({0.0f, 0.0f}, c.up);
    EXPECT_FALSE(tracker.NextFrame().press);
    EXPECT_FALSE(tracker.NextFrame().press);
  }
}

TEST_F(TouchTrackerTest, EscapeGoesDownInExactlyOneFrameAlongsideTheTouch) {
  tracker.Down({1.0f, 1.0f}, {});
  tracker.EscapeDown();
  const TouchTracker::Frame first = tracker.NextFrame();
  EXPECT_TRUE(first.input.escapeWentDown);
  EXPECT_EQ(first.input.firstTouchPhase, TouchPhase::Began);
  // The finger is still down here, so the second frame shows that the escape flag clears by itself
  // while the touch goes on.
  EXPECT_FALSE(tracker.NextFrame().input.escapeWentDown);
}

TEST_F(TouchTrackerTest, OtherFingersAddToTheCountButNotToThePhases) {
  tracker.Down({1.0f, 1.0f}, {});
  tracker.SetOtherFingers(2);
  const TouchTracker::Frame frame = tracker.NextFrame();
  // One tracked finger and two others make 3.
  EXPECT_EQ(frame.input.touchCount, 3);
  EXPECT_EQ(frame.input.firstTouchPosition, (Vec2{1.0f, 1.0f}));
}

// The phases of every frame until nothing is pending, at most `limit` frames.
std::vector<TouchPhase> Drain(TouchTracker& tracker, int limit = 1000) {
  std::vector<TouchPhase> phases;
  // A finger that stays down keeps Pending true, so without the limit the loop would not end for
  // such a touch.
  for (int i = 0; i < limit && tracker.Pending(); ++i) phases.push_back(tracker.NextFrame().input.firstTouchPhase);
  return phases;
}

TEST_F(TouchTrackerTest, AFloodOfTapsKeepsOnlyTheLatestFourWholeTouchesEachPhaseInAFrameOfItsOwn) {
  // The x position is the number of the touch, which lets the first frame tell which touches were
  // kept: 28 means 28 to 31.
  for (int i = 0; i < 32; ++i) {
    tracker.Down({static_cast<float>(i), 0.0f}, {});
    tracker.Move({static_cast<float>(i), 5.0f}, {});
    tracker.Up({static_cast<float>(i), 10.0f}, {});
  }
  const TouchTracker::Frame first = tracker.NextFrame();
  EXPECT_EQ(first.input.firstTouchPhase, TouchPhase::Began);
  EXPECT_EQ(first.input.firstTouchPosition, (Vec2{28.0f, 0.0f})) << "the oldest touches went, the latest four stay";
  using P = TouchPhase;
  // Four touches of three phases make twelve frames; the first was taken above, which leaves
  // eleven.
  EXPECT_EQ(Drain(tracker), (std::vector<P>{P::Moved, P::Ended, P::Began, P::Moved, P::Ended, P::Began, P::Moved,
                                            P::Ended, P::Began, P::Moved, P::Ended}));
}

TEST_F(TouchTrackerTest, ATouchAlreadyBegunInAFrameKeepsItsEndHoweverManyTouchesFollow) {
  tracker.Down({1.0f, 1.0f}, {});
  EXPECT_EQ(tracker.NextFrame().input.firstTouchPhase, TouchPhase::Began);
  tracker.Up({2.0f, 1.0f}, {});
  for (int i = 0; i < 10; ++i) {
    // These touches begin and end before any frame sees them, so they may be dropped whole. The
    // first touch may not, as its Began was already given out and needs its end.
    tracker.Down({3.0f, 1.0f}, {});
    tracker.Cancel();
  }
  tracker.Down({4.0f, 1.0f}, {});
  const TouchTracker::Frame ended = tracker.NextFrame();
  EXPECT_EQ(ended.input.firstTouchPhase, TouchPhase::Ended);
  EXPECT_EQ(ended.input.firstTouchPosition, (Vec2{2.0f, 1.0f}));
  using P = TouchPhase;
  // Four whole touches, then the one still down.
  EXPECT_EQ(Drain(tracker, 10), (std::vector<P>{P::Began, P::Cancelled, P::Began, P::Cancelled, P::Began, P::Cancelled,
                                                P::Began, P::Cancelled, P::Began, P::Stationary}));
}

}  // namespace
}  // namespace twofold
