#pragma once

#include <cstddef>
#include <vector>

#include "engine/button.h"
#include "engine/ref.h"
#include "engine/services/input.h"

namespace twofold {

class Engine;

// Turns the first finger's events into one input snapshot per frame. Every began, ended and
// cancelled phase gets a frame of its own, in order, however many of them arrive between two
// frames: a press and release inside one frame give a began frame and then an ended frame.
// Movements between them fold into one moved frame. Positions are as the game gets them: screen
// pixels, y up (CanvasLayout::TouchPosition). Touches that come faster than a phase a frame are
// kept to the latest kMostWholeTouches whole ones (the oldest whole touch goes first; a touch
// already begun in a frame always keeps its end), so a flood never grows the queue nor keeps the
// game awake long after.
//
// A touch that begins on a button belongs to that button for its whole life: the game sees no
// touch at all (a shaky tap must not also be a swipe), and the button is pressed only if the
// finger comes up on it. A touch that begins anywhere else is the game's, even if it ends on a
// button, and presses nothing.
class TouchTracker {
 public:
  static constexpr int kMostWholeTouches = 4;

  struct Frame {
    InputSnapshot input;
    // The button tapped: the finger went down and up on it. Given to the first frame after the
    // release, as a press queued between frames would be.
    Ref<Button> press;
  };

  // `target` is the button under the finger, or empty.
  void Down(Vec2 position, Ref<Button> target);
  void Move(Vec2 position, Ref<Button> target);
  void Up(Vec2 position, Ref<Button> target);
  // Focus lost or the application went to the background: the touch ends without a move.
  void Cancel();
  // Fingers beyond the first count as touches but are not followed.
  void SetOtherFingers(int count) { otherFingers_ = count < 0 ? 0 : count; }
  void EscapeDown() { escape_ = true; }
  // A whole touch from `from` to `to` as a quick finger gives it: down, then up, each phase in a
  // frame of its own. Ignored (false) while a finger is down or an earlier swipe is still being
  // given to frames; a finger that goes down while this one runs is ignored too.
  bool Swipe(Vec2 from, Ref<Button> fromTarget, Vec2 to, Ref<Button> toTarget);
  // A button pressed by other means than a finger (a key): given to the next frame as a tap's.
  void Press(Ref<Button> button) { press_ = button; }
  bool SwipeRunning() const { return swipeEntries_ > 0; }

  Frame NextFrame();
  // Something is still to be given to a frame, or a finger is down.
  bool Pending() const { return down_ || escape_ || press_ || !queue_.empty(); }
  // The button that owns the touch while the finger is over it, to be drawn pressed; empty
  // otherwise.
  Ref<Button> HeldButton() const { return down_ && over_ ? owner_ : Ref<Button>(); }

 private:
  struct Entry {
    TouchPhase phase;
    Vec2 position;
  };

  // After a touch ended in the queue: the oldest whole touches go while there are too many.
  void DropOldWholeTouches();

  // A short list (its whole touches are capped), so taking the first entry off a vector costs
  // little, and a deque's own code would add to the browser's module.
  std::vector<Entry> queue_;
  bool down_ = false;
  Vec2 current_{};
  Ref<Button> owner_;
  bool over_ = false;
  Ref<Button> press_;
  int otherFingers_ = 0;
  bool escape_ = false;
  // Entries at the front of the queue, up to the last one a key's swipe queued.
  size_t swipeEntries_ = 0;
};

// Hands the tracker's next frame to the engine as a backend does before running it: the input
// snapshot, and the tapped button queued for the button phase.
void GiveNextFrame(TouchTracker& touches, Engine& engine);

}  // namespace twofold
