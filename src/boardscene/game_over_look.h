#pragma once

#include "boardscene/board_controller.h"
#include "engine/component.h"
#include "engine/drawables.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace twofold {

// How the game-over panel looks once the turn cycle has shown it. The turn cycle shows it in the
// frame the last tile appears; the panel stays invisible, and so takes no taps, while that tile
// pops in, then fades in so the player sees the final board arrive. It shows the final score and
// whether this game set a new best. Look only: whether the panel is shown stays the turn cycle's
// and undo's business. Lives on an object that is always shown, since a hidden one gets no
// every-frame call and could not notice the panel going.
class GameOverLook final : public Component {
 public:
  static constexpr float kFadeSeconds = 0.3f;

  Ref<BoardController> board;
  Ref<SceneObject> panel;
  Ref<Opacity> opacity;  // on the panel
  Ref<TextLabel> finalScore;
  Ref<SceneObject> newBest;  // shown when this game set a new best

 protected:
  void EveryFrame() override;

 private:
  float fadedFor_ = 0.0f;  // seconds of fading so far
};

}  // namespace twofold
