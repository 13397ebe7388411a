/*
 * Queues touch events as they arrive and hands them out one per call of NextFrame, which takes the
 * oldest entry or, with the queue empty and the finger still down, reports a stationary touch. A
 * press and Escape bypass the queue and go out with the very next call.
 */
#include "platform/draw/touch_tracker.h"

namespace twofold {

void TouchTracker::Down(Vec2 position, Ref<Button> target) {
  if (down_) return;
  down_ = true;
  current_ = position;
  downTarget_ = target;
  queue_.push_back({TouchPhase::Began, position});
}

void TouchTracker::Move(Vec2 position) {
  if (!down_) return;
  current_ = position;
  // Only the newest entry is overwritten, so Began, Moved, Moved becomes Began, Moved and the
  // order of phases holds.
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
  // Without the first test, going down and up on no button would match as two empty targets.
  if (target && target == downTarget_) press_ = target;
  queue_.push_back({TouchPhase::Ended, position});
  downTarget_ = {};
}

void TouchTracker::Cancel() {
  if (!down_) return;
  down_ = false;
  downTarget_ = {};
  queue_.push_back({TouchPhase::Cancelled, current_});
}

TouchTracker::Frame TouchTracker::NextFrame() {
  Frame frame;
  frame.input.escapeWentDown = escape_;
  escape_ = false;
  frame.press = press_;
  press_ = {};
  if (!queue_.empty()) {
    const Entry entry = queue_.front();
    queue_.pop_front();
    frame.input.touchCount = 1 + otherFingers_;
    frame.input.firstTouchPhase = entry.phase;
    frame.input.firstTouchPosition = entry.position;
  } else if (down_) {
    frame.input.touchCount = 1 + otherFingers_;
    frame.input.firstTouchPhase = TouchPhase::Stationary;
    frame.input.firstTouchPosition = current_;
  }
  return frame;
}

}  // namespace twofold
