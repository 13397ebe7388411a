#include "boardscene/game_over_look.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"

namespace twofold {

void GameOverLook::EveryFrame() {
  const SceneObject* shown = panel.Get();
  Opacity* look = opacity.Get();
  const BoardController* controller = board.Get();
  if (shown == nullptr || look == nullptr || controller == nullptr) return;
  if (!shown->IsActive()) {
    fadedFor_ = 0.0f;
    look->alpha = 0.0f;
    return;
  }
  if (TextLabel* label = finalScore.Get()) label->SetText("Score " + std::to_string(controller->score));
  SetShown(newBest, controller->SetNewBestThisGame());
  // The last tile's pop-in comes first; until it ends the panel keeps out of the way.
  if (controller->numberOfCoroutinesRuning != 0) return;
  const Engine& engine = GetEngine();
  fadedFor_ = engine.ReducedMotion() ? kFadeSeconds : std::min(kFadeSeconds, fadedFor_ + engine.FrameTime());
  look->alpha = fadedFor_ / kFadeSeconds;
}

}  // namespace twofold
