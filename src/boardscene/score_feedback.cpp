#include "boardscene/score_feedback.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "sound/sounds.h"

namespace twofold {

// From the score the scene starts with: a run restored with its points made none just now.
void ScoreFeedback::OnFirstFrame() {
  if (const BoardController* controller = board.Get()) lastScore_ = controller->score;
}

void ScoreFeedback::EveryFrame() {
  const BoardController* controller = board.Get();
  if (controller == nullptr) return;
  SetShown(newBestMark, controller->SetNewBestThisGame());

  // The merges of a move complete together; what they made since the last frame rises as one.
  const Engine& engine = GetEngine();
  const int64_t score = controller->score;
  const int64_t gained = score - lastScore_;
  lastScore_ = score;
  // Only with the sound on: a player who silenced the game wants no buzz either.
  if (gained > 0 && SoundIsOn()) engine.App().Buzz(kBuzzMilliseconds);
  TextLabel* label = points.Get();
  Opacity* look = pointsOpacity.Get();
  if (label == nullptr || look == nullptr) return;
  if (gained > 0 && !engine.ReducedMotion()) {
    label->SetText("+" + std::to_string(gained));
    risenFor_ = 0.0f;
  } else if (risenFor_ < kRiseSeconds) {
    risenFor_ = std::min(kRiseSeconds, risenFor_ + engine.FrameTime());
  }
  SceneObject& object = label->Object();
  const bool rising = risenFor_ < kRiseSeconds;
  object.SetActive(rising);
  if (!rising) return;
  // Whole for the first third, then fading out as it keeps rising.
  const float t = risenFor_ / kRiseSeconds;
  look->alpha = std::clamp((1.0f - t) * 1.5f, 0.0f, 1.0f);
  object.SetLocalPosition({pointsStart.x, pointsStart.y + kRiseUnits * t, 0.0f});
}

}  // namespace twofold
