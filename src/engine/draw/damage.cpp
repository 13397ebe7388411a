/*
 * Narrows the change between two frames to one rectangle, by skipping the commands equal at both
 * ends of the lists and joining the bounds of the rest, old and new alike.
 */
#include "engine/draw/damage.h"

#include <algorithm>

namespace twofold {

namespace {

PixelRect Union(PixelRect a, PixelRect b) {
  // An empty rectangle adds nothing, so a join can start from a default one without pulling in the
  // origin.
  if (a.w <= 0.0f || a.h <= 0.0f) return b;
  if (b.w <= 0.0f || b.h <= 0.0f) return a;
  const float x0 = std::min(a.x, b.x);
  const float y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.x + a.w, b.x + b.w);
  const float y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

Damage FindDamage(const DrawFrame& previous, const DrawFrame& next, const CommandBounds& bounds) {
  if (previous.outputWidth != next.outputWidth || previous.outputHeight != next.outputHeight ||
      !(previous.clearColor == next.clearColor)) {
    return {Damage::Kind::Everything, {}};
  }
  const std::vector<DrawCommand>& a = previous.commands;
  const std::vector<DrawCommand>& b = next.commands;
  const size_t shorter = std::min(a.size(), b.size());
  size_t prefix = 0;
  while (prefix < shorter && a[prefix] == b[prefix]) ++prefix;
  // Limited to what the prefix left, so no command counts twice: from A A to A A A the prefix is
  // 2, the suffix 0.
  size_t suffix = 0;
  while (suffix < shorter - prefix && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix]) ++suffix;

  PixelRect area;
  for (size_t i = prefix; i < a.size() - suffix; ++i) area = Union(area, bounds(a[i]));
  for (size_t i = prefix; i < b.size() - suffix; ++i) area = Union(area, bounds(b[i]));
  if (area.w <= 0.0f || area.h <= 0.0f) return {Damage::Kind::None, {}};
  return {Damage::Kind::Area, area};
}

}  // namespace twofold
