#pragma once

#include <cstdint>

#include "boardscene/board_controller.h"
#include "engine/component.h"
#include "engine/drawables.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/vec2.h"

namespace twofold {

// What a player sees and feels of the score as it grows, besides the numbers: the points a move's
// merges made rise from the score as "+N" and fade, a mark beside the best shows once this game
// has passed the stored best, and the device buzzes briefly on a merge while the sound is on. Look only, on the
// interface: the board never counts it as a task, the labels keep their own texts, and with reduced motion the points
// do not rise at all. Lives on an object that is always shown, since a hidden one gets no every-frame call.
class ScoreFeedback final : public Component {
 public:
  static constexpr float kRiseSeconds = 0.45f;
  static constexpr float kRiseUnits = 34.0f;  // how far the points rise
  static constexpr int kBuzzMilliseconds = 15;

  Ref<BoardController> board;
  Ref<TextLabel> points;         // "+N", hidden while nothing rises
  Ref<Opacity> pointsOpacity;    // on the points' object
  Vec2 pointsStart;              // where they rise from, in their parent's units
  Ref<SceneObject> newBestMark;  // shown once this game set a new best

 protected:
  void OnFirstFrame() override;
  void EveryFrame() override;

 private:
  int64_t lastScore_ = 0;
  float risenFor_ = kRiseSeconds;  // seconds the points have risen; done at kRiseSeconds
};

}  // namespace twofold
