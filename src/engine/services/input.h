#pragma once

#include "engine/vec2.h"

namespace twofold {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// What the player did in one frame. Positions are screen pixels, x to the right, y upwards.
struct InputSnapshot {
  int touchCount = 0;
  TouchPhase firstTouchPhase = TouchPhase::Began;
  Vec2 firstTouchPosition{};
  bool escapeWentDown = false;
};

}  // namespace twofold
