/*
 * Searches the frame's regions from last to first, so where regions overlap the later one decides.
 */
#include "platform/draw/hit_test.h"

namespace twofold {

Ref<Button> ButtonAt(const DrawFrame& frame, Vec2 pixel) {
  if (frame.interstitial) return {};
  for (auto region = frame.regions.rbegin(); region != frame.regions.rend(); ++region) {
    if (region->rect.Contains(pixel)) return region->button;
  }
  return {};
}

}  // namespace twofold
