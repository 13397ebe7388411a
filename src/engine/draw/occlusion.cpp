/*
 * Marks a command hidden once a single later opaque rectangle covers everything it can paint.
 * Later commands in the list lie on top, so each is compared only with those after it. Cover
 * pieced together from several rectangles goes unnoticed, which costs a needless draw but never
 * loses a visible pixel.
 */
#include "engine/draw/occlusion.h"

#include <algorithm>
#include <cmath>

namespace twofold {

namespace {

bool Inside(PixelRect inner, PixelRect outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Whether the opaque rectangle `cover` paints every pixel of `area` at full strength.
bool Covers(const DrawCommand& cover, PixelRect area) {
  if (cover.kind != DrawKind::Rect || cover.color.a != 255) return false;
  const PixelRect r = cover.rect;
  // Rounding up keeps partly painted corner pixels out of both strips: 100 by 60 with radius 7.5
  // gives 8, so a column 84 wide and a row 44 high.
  const float radius = std::ceil(std::min({cover.radius, r.w * 0.5f, r.h * 0.5f}));
  if (radius < 1.0f) return Inside(area, r);
  const PixelRect column{r.x + radius, r.y, r.w - 2.0f * radius, r.h};
  const PixelRect row{r.x, r.y + radius, r.w, r.h - 2.0f * radius};
  return Inside(area, column) || Inside(area, row);
}

}  // namespace

std::vector<bool> HiddenCommands(const DrawFrame& frame, const std::vector<PixelRect>& bounds) {
  const std::vector<DrawCommand>& commands = frame.commands;
  std::vector<bool> hidden(commands.size(), false);
  for (size_t i = 0; i < commands.size(); ++i) {
    const DrawCommand& below = commands[i];
    for (size_t j = i + 1; j < commands.size() && !hidden[i]; ++j) {
      const DrawCommand& above = commands[j];
      if (above.kind != DrawKind::Rect || above.color.a != 255) continue;
      const bool sameShape = below.kind == DrawKind::Rect && below.rect == above.rect && below.radius >= above.radius;
      // `bounds` is indexed unchecked, so it needs one entry per command.
      hidden[i] = sameShape || Covers(above, bounds[i]);
    }
  }
  return hidden;
}

bool CoveredByOpaqueRect(const DrawFrame& frame, PixelRect area) {
  return std::any_of(frame.commands.begin(), frame.commands.end(),
                     [&](const DrawCommand& command) { return Covers(command, area); });
}

}  // namespace twofold
