#pragma once

#include <optional>

#include "engine/draw/ad_clock.h"
#include "engine/draw/canvas_mapping.h"

namespace twofold {

// What a renderer needs from an ad network that it draws itself: the banner strip at the bottom of
// the screen and the full-screen interstitial with its close button, both above the game.
class AdOverlay {
 public:
  virtual ~AdOverlay() = default;

  // A banner has loaded and been asked to show. Asking also counts as drawing it: a finished banner
  // load stops being reported by NextDue once this has been asked after it finished.
  virtual bool BannerVisible() = 0;
  // Height of the banner strip in output pixels on a screen laid out so.
  virtual int BannerHeightPixels(const CanvasLayout& layout) const = 0;

  // An interstitial covers the screen until the player closes it.
  virtual bool InterstitialShowing() const = 0;
  virtual void CloseInterstitial() = 0;

  // When the picture next changes by itself (a banner load finishing), so a frame loop that sleeps
  // while nothing changes can wake for it. May lie in the past: a load has finished that no frame
  // has drawn yet. Empty when nothing is due.
  virtual std::optional<AdClock::time_point> NextDue() const = 0;
};

}  // namespace twofold
