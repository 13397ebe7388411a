#include <string>

#include "boardscene/board_controller.h"
#include "engine/engine.h"

namespace twofold {

void BoardController::SetUpScore() {
  Preferences& prefs = GetEngine().Prefs();
  const std::string_view key = Variant().highScoreKey;
  // Raised rather than set: another game may store its best between the test and the write.
  if (!prefs.HasKey(key)) prefs.RaiseInt(key, 0);
  if (TextLabel* label = gameScoreText.Get()) label->SetText("0");
  // A best that cannot be read shows as 0 rather than stopping the board.
  if (TextLabel* label = HighScoreText.Get()) label->SetText(std::to_string(prefs.GetInt(key).value_or(0)));
}

void BoardController::SetHighScore(int32_t value) {
  score = value;
  if (TextLabel* label = gameScoreText.Get()) label->SetText(std::to_string(score));
  Preferences& prefs = GetEngine().Prefs();
  const std::string_view key = Variant().highScoreKey;
  // Read afresh every time: another game may have raised it meanwhile.
  const int32_t stored = prefs.GetInt(key).value_or(0);
  if (stored >= score) return;
  // One statement that never lowers the stored value, so two games at once keep the higher best.
  prefs.RaiseInt(key, score);
  setNewBest_ = true;
  if (TextLabel* label = HighScoreText.Get()) label->SetText(std::to_string(score));
}

void BoardController::UpdateScore() {
  if (TextLabel* label = gameScoreText.Get()) label->SetText(std::to_string(score));
}

}  // namespace twofold
