/*
 * Turns a touch into one of four move directions, measured from where it began to where it ended.
 * EveryFrame notes the start before it asks for a swipe, and a touch that is too short or too
 * diagonal gives nothing.
 */
#include "boardscene/board_controller.h"
#include "engine/engine.h"

namespace twofold {

void BoardController::NoteTouchStart() {
  const InputSnapshot& input = GetEngine().Input();
  if (input.touchCount >= 1 && input.firstTouchPhase == TouchPhase::Began) {
    touchStartPosition = input.firstTouchPosition;
  }
}

std::optional<Vec2> BoardController::ReadSwipe() const {
  const InputSnapshot& input = GetEngine().Input();
  if (input.touchCount < 1 || input.firstTouchPhase != TouchPhase::Ended) return std::nullopt;
  const Vec2 swipe = input.firstTouchPosition - touchStartPosition;
  if (swipe.Length() < minSwipeDistance) return std::nullopt;
  const Vec2 unit = swipe.Normalized();
  // Less than 30 degrees off an axis; the bounds are strict.
  const bool acrossX = -0.5f < unit.y && unit.y < 0.5f;
  const bool acrossY = -0.5f < unit.x && unit.x < 0.5f;
  if (unit.x < 0.0f && acrossX) return direction::kLeft;
  if (unit.x > 0.0f && acrossX) return direction::kRight;
  if (unit.y < 0.0f && acrossY) return direction::kDown;
  if (unit.y > 0.0f && acrossY) return direction::kUp;
  // A swipe by equal amounts in x and y has a unit vector of about (0.71, 0.71), outside both
  // bands.
  return std::nullopt;
}

}  // namespace twofold
