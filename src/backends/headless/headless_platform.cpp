/*
 * Steps the engine by hand: calls between frames gather input or queue a press, and RunFrames
 * feeds the engine one fixed slice of time per frame.
 */
#include "backends/headless/headless_platform.h"

namespace twofold {

HeadlessPlatform::HeadlessPlatform(Preferences& preferences, std::optional<uint64_t> seed)
    : random_(seed.value_or(0)), engine_(Services{&preferences, &audio_, &random_, &log_, &app_, &ads_}) {}

void HeadlessPlatform::Touch(TouchPhase phase, Vec2 position) {
  next_.touchCount = 1;
  next_.firstTouchPhase = phase;
  next_.firstTouchPosition = position;
}

bool HeadlessPlatform::Press(std::string_view operation) {
  Ref<Button> button = engine_.FindShownButton(operation);
  if (!button) return false;
  engine_.QueuePress(button);
  return true;
}

void HeadlessPlatform::RunFrames(int count) {
  for (int i = 0; i < count; ++i) {
    engine_.SetInput(next_);
    // Cleared before the frame runs, so a touch lasts one frame: of RunFrames(3), only the first
    // sees it.
    next_ = InputSnapshot{};
    engine_.RunFrame(frameSeconds_);
    engine_.AfterFrame();
  }
}

}  // namespace twofold
