/*
 * Sorts each touch into one of two outputs: phases queued for the game, or a press for the button
 * it began on. Down decides which by setting the owner, Up or Cancel ends the touch, and NextFrame
 * hands out at most one queued phase per call, along with any press and Escape.
 */
#include "engine/draw/touch_tracker.h"

#include "engine/engine.h"

namespace twofold {
namespace {

bool Ends(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled; }

}  // namespace

void TouchTracker::DropOldWholeTouches() {
  // A whole touch runs from a Began to its end; what comes before the first Began is the rest of
  // a touch a frame has already begun, and stays.
  int whole = 0;
  for (const Entry& entry : queue_) whole += Ends(entry.phase) ? 1 : 0;
  const bool tailFirst = !queue_.empty() && queue_.front().phase != TouchPhase::Began;
  // The front touch has lost its Began to an earlier frame, so its end does not count as a whole
  // touch. An Ended followed by five Began/Ended pairs has six ends but five whole touches: one
  // pair goes and the leading Ended stays.
  if (tailFirst) --whole;
  while (whole > kMostWholeTouches) {
    auto begin = queue_.begin();
    while (begin->phase != TouchPhase::Began) ++begin;
    auto end = begin;
    while (!Ends(end->phase)) ++end;
    queue_.erase(begin, end + 1);
    --whole;
  }
}

void TouchTracker::Down(Vec2 position, Ref<Button> target) {
  // A refused finger leaves `down_` as it was, so after a refusal during a swipe its later Move
  // and Up do nothing either.
  if (down_ || SwipeRunning()) return;
  down_ = true;
  current_ = position;
  owner_ = target;
  over_ = static_cast<bool>(target);
  if (!owner_) queue_.push_back({TouchPhase::Began, position});
}

void TouchTracker::Move(Vec2 position, Ref<Button> target) {
  if (!down_) return;
  current_ = position;
  if (owner_) {
    over_ = target == owner_;
    return;
  }
  // A Moved at the back belongs to this touch, since Down queued a Began behind anything older.
  // Only the latest position is kept.
  if (!queue_.empty() && queue_.back().phase == TouchPhase::Moved) {
    queue_.back().position = position;
  } else {
    queue_.push_back({TouchPhase::Moved, position});
  }
}

void TouchTracker::Up(Vec2 position, Ref<Button> target) {
  if (!down_) return;
  down_ = false;
  current_ = position;
  if (owner_) {
    if (target == owner_) press_ = owner_;
  } else {
    queue_.push_back({TouchPhase::Ended, position});
    DropOldWholeTouches();
  }
  owner_ = {};
  over_ = false;
}

void TouchTracker::Cancel() {
  if (!down_) return;
  down_ = false;
  if (!owner_) {
    queue_.push_back({TouchPhase::Cancelled, current_});
    DropOldWholeTouches();
  }
  owner_ = {};
  over_ = false;
}

bool TouchTracker::Swipe(Vec2 from, Ref<Button> fromTarget, Vec2 to, Ref<Button> toTarget) {
  if (down_ || SwipeRunning()) return false;
  Down(from, fromTarget);
  Up(to, toTarget);
  // Counted after Up, which may have dropped older touches. Entries still waiting ahead of the
  // swipe are included because they are delivered first; a swipe that began on a button adds none.
  swipeEntries_ = queue_.size();
  return true;
}

TouchTracker::Frame TouchTracker::NextFrame() {
  Frame frame;
  frame.input.escapeWentDown = escape_;
  escape_ = false;
  frame.press = press_;
  press_ = {};
  if (!queue_.empty()) {
    const Entry entry = queue_.front();
    queue_.erase(queue_.begin());
    if (swipeEntries_ > 0) --swipeEntries_;
    frame.input.touchCount = 1 + otherFingers_;
    frame.input.firstTouchPhase = entry.phase;
    frame.input.firstTouchPosition = entry.position;
  } else if (down_ && !owner_) {
    // A held finger with no news is reported as stationary, so the game does not take a quiet
    // frame for a lifted finger.
    frame.input.touchCount = 1 + otherFingers_;
    frame.input.firstTouchPhase = TouchPhase::Stationary;
    frame.input.firstTouchPosition = current_;
  }
  return frame;
}

void GiveNextFrame(TouchTracker& touches, Engine& engine) {
  TouchTracker::Frame frame = touches.NextFrame();
  if (frame.press) engine.QueuePress(frame.press);
  engine.SetInput(frame.input);
}

}  // namespace twofold
