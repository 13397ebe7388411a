#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <set>

#include "engine/draw/ad_overlay.h"
#include "engine/draw/draw_frame.h"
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

  TouchTracker& Touches() { return touches_; }
  const TouchTracker& Touches() const { return touches_; }

 private:
  TouchTracker touches_;
  std::optional<FingerId> first_;
  std::set<FingerId> others_;
  bool closeArmed_ = false;
};

}  // namespace twofold
