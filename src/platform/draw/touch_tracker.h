#pragma once

#include <deque>

#include "platform/button.h"
#include "platform/input.h"
#include "platform/ref.h"

namespace twofold {

// Turns the first finger's events into one input snapshot per frame. Every began, ended and
// cancelled phase gets a frame of its own, in order, however many of them arrive between two
// frames: a press and release inside one frame give a began frame and then an ended frame.
// Movements between them fold into one moved frame. Positions are as the game gets them: screen
// pixels, y up (CanvasLayout::TouchPosition).
class TouchTracker {
 public:
  struct Frame {
    InputSnapshot input;
    // The button tapped: the finger went down and up on it. Given to the first frame after the
    // release, as a press queued between frames would be, even while that frame still reports the
    // touch's began phase.
    Ref<Button> press;
  };

  // `target` is the button under the finger, or empty.
  void Down(Vec2 position, Ref<Button> target);
  void Move(Vec2 position);
  void Up(Vec2 position, Ref<Button> target);
  // Focus lost or the application went to the background: the touch ends without a move.
  void Cancel();
  // Fingers beyond the first count as touches but are not followed.
  void SetOtherFingers(int count) { otherFingers_ = count < 0 ? 0 : count; }
  void EscapeDown() { escape_ = true; }

  Frame NextFrame();
  // Something is still to be given to a frame, or a finger is down.
  bool Pending() const { return down_ || escape_ || press_ || !queue_.empty(); }

 private:
  struct Entry {
    TouchPhase phase;
    Vec2 position;
  };

  std::deque<Entry> queue_;
  bool down_ = false;
  Vec2 current_{};
  Ref<Button> downTarget_;
  Ref<Button> press_;
  int otherFingers_ = 0;
  bool escape_ = false;
};

}  // namespace twofold
