#pragma once

#include <vector>

#include "engine/button.h"
#include "engine/draw/draw_frame.h"
#include "engine/ref.h"

namespace twofold {

// The button a keyboard player is on. Nothing is focused until Tab is first pressed, so a player
// who only touches never sees a ring. Focus moves among the buttons a tap can reach, in reading
// order; when the focused button leaves the screen, a button shown in its very place (a toggle's
// other state) takes the focus on; otherwise (a panel came up over it, the scene changed) focus
// goes to the first shown button, and comes back to the earlier one when that is shown
// again (the panel closed).
// Draws the ring round the focused button on top of the frame: a dark band inside a light one,
// so it stands out on light and dark alike. While an interstitial covers the screen, round its
// close button, the one button there, once the keyboard is in use (`active`).
void DrawFocusRing(DrawFrame& frame, Ref<Button> focused, bool active);

class FocusRing {
 public:
  // Tab (+1) or Shift+Tab (-1): the next or previous shown button, round the end.
  void Step(const DrawFrame& shown, int step);
  // Straight to `button`, shown at `rect` on the frame it was picked from.
  void FocusOn(Ref<Button> button, PixelRect rect) {
    active_ = true;
    focused_ = button;
    focusedRect_ = rect;
  }
  // After each frame is built: keeps the focus on a shown button.
  void Follow(const DrawFrame& shown);
  Ref<Button> Focused() const { return focused_; }
  // Follow, then the ring drawn on the frame: what a backend does with each frame it builds.
  void Mark(DrawFrame& frame) {
    Follow(frame);
    DrawFocusRing(frame, focused_, active_);
  }

 private:
  Ref<Button> focused_;
  PixelRect focusedRect_;  // where the focused button was last shown
  std::vector<Ref<Button>> earlier_;
  bool active_ = false;
};

}  // namespace twofold
