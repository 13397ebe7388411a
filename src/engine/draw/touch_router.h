#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <set>

#include "engine/draw/ad_overlay.h"
#include "engine/draw/draw_frame.h"
#include "engine/draw/focus_ring.h"
#include "engine/draw/game_keys.h"
#include "engine/draw/touch_tracker.h"

namespace twofold {

// A finger as the backend tells fingers apart: a touch device and a finger on it.
struct FingerId {
  int64_t device = 0;
  int64_t finger = 0;
  auto operator<=>(const FingerId&) const = default;
};

// Follows the first finger down into the touch tracker (later fingers only count), and while an
// interstitial covers the screen sends taps to its close button instead of the game. Taps, and
// whether a held finger is still over its button, are judged against the frame on screen, and what
// the game is told of a touch follows that frame's layout. Fingers beyond the first kMostFingers
// down at once are ignored. Positions are output pixels, y down, as
// backends get them.
class TouchRouter {
 public:
  // Fingers beyond these are ignored: no screen tells more apart, and a flood of pointers held
  // down must not grow what the router keeps.
  static constexpr int kMostFingers = 10;

  void Down(FingerId id, Vec2 pixel, const DrawFrame& shown, const AdOverlay& overlay);
  void Move(FingerId id, Vec2 pixel, const DrawFrame& shown, const AdOverlay& overlay);
  // True when the release closed the interstitial, so the picture must be drawn again.
  bool Up(FingerId id, Vec2 pixel, const DrawFrame& shown, AdOverlay& overlay);
  // Escape or Back. True when it closed the interstitial, which takes it and no more.
  bool Back(AdOverlay& overlay);
  // Focus lost, the application went to the background or an interstitial came up: the touch
  // ends without reaching the game and every finger is forgotten.
  void Cancel();

  // A key, judged against the frame on screen: an arrow (or WASD) is a whole swipe from the
  // board's centre, through the touch tracker as a quick finger's; Undo and Sound press the shown
  // button they name; Tab moves the focus ring and Enter presses the focused button, each as a tap
  // on it would. A key does nothing while a finger is down; while an interstitial covers the
  // screen only Enter does, pressing its close button (the one button there) as a tap would.
  KeyResult Key(GameKey key, const DrawFrame& shown, AdOverlay& overlay);
  // A button named by its place among ShownButtons(shown) (a page's copy of it was focused or
  // activated): the focus ring goes to it; a press also presses it as Enter would. While an
  // interstitial covers the screen its close button is the only one, and a press closes it as a
  // tap on it would: true then, since the picture must be drawn again.
  // FocusAt is false when no such button is shown.
  bool FocusAt(int index, const DrawFrame& shown);
  bool PressAt(int index, const DrawFrame& shown, AdOverlay& overlay);
  FocusRing& Focus() { return focus_; }
  const FocusRing& Focus() const { return focus_; }

  TouchTracker& Touches() { return touches_; }
  const TouchTracker& Touches() const { return touches_; }

 private:
  TouchTracker touches_;
  FocusRing focus_;
  std::optional<FingerId> first_;
  std::set<FingerId> others_;
  bool closeArmed_ = false;
};

}  // namespace twofold
