#pragma once

#include <SDL.h>

#include <array>

#include "engine/draw/canvas_mapping.h"

namespace twofold {

// A rounded rectangle cut into pieces SDL draws fast: up to three axis-aligned bands for the
// straight parts and four corner squares that take an anti-aliased quarter disc. The pieces never
// overlap, so a translucent rectangle blends evenly.
struct RoundedRectParts {
  std::array<SDL_Rect, 3> bands{};
  int bandCount = 0;
  // Corner squares in the order top-left, top-right, bottom-left, bottom-right (y down).
  std::array<SDL_Rect, 4> corners{};
  int radius = 0;  // 0: a plain rectangle, no corners
};

// `rect` has its edges on whole pixels; the radius is cut to whole pixels and to half the shorter
// side.
RoundedRectParts SplitRoundedRect(PixelRect rect, float radius);

}  // namespace twofold
