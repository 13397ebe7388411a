/*
 * Cuts a rectangle into whole-pixel bands and corner squares, rounding position and size
 * separately. A size that rounds to nothing gives no pieces.
 */
#include "backends/sdl/rounded_rect_parts.h"

#include <algorithm>
#include <cmath>

namespace twofold {

RoundedRectParts SplitRoundedRect(PixelRect rect, float radius) {
  RoundedRectParts parts;
  const int x0 = static_cast<int>(std::lround(rect.x));
  const int y0 = static_cast<int>(std::lround(rect.y));
  const int w = static_cast<int>(std::lround(rect.w));
  const int h = static_cast<int>(std::lround(rect.h));
  if (w <= 0 || h <= 0) return parts;
  // Half the shorter side is the limit, so that corners cannot overlap: for 20 by 10 with radius
  // 8.7, the floor gives 8 and the clamp 5, leaving a middle band 10 wide and no side bands.
  const int r = std::clamp(static_cast<int>(std::floor(radius)), 0, std::min(w, h) / 2);
  if (r < 1) {
    parts.bands[parts.bandCount++] = {x0, y0, w, h};
    return parts;
  }
  parts.radius = r;
  // The middle column spans the full height; the side columns stop short of the corners.
  if (w - 2 * r > 0) parts.bands[parts.bandCount++] = {x0 + r, y0, w - 2 * r, h};
  if (h - 2 * r > 0) {
    parts.bands[parts.bandCount++] = {x0, y0 + r, r, h - 2 * r};
    parts.bands[parts.bandCount++] = {x0 + w - r, y0 + r, r, h - 2 * r};
  }
  parts.corners = {SDL_Rect{x0, y0, r, r}, SDL_Rect{x0 + w - r, y0, r, r}, SDL_Rect{x0, y0 + h - r, r, r},
                   SDL_Rect{x0 + w - r, y0 + h - r, r, r}};
  return parts;
}

}  // namespace twofold
