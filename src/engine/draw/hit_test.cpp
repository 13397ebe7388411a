#include "engine/draw/hit_test.h"

#include <algorithm>
#include <cstdlib>

namespace twofold {

Ref<Button> ButtonAt(const DrawFrame& frame, Vec2 pixel) {
  if (frame.interstitial) return {};
  for (auto region = frame.regions.rbegin(); region != frame.regions.rend(); ++region) {
    if (region->rect.Contains(pixel)) return region->button;
  }
  return {};
}

std::optional<Vec2> TapPoint(const DrawFrame& frame, std::string_view operation) {
  for (auto region = frame.regions.rbegin(); region != frame.regions.rend(); ++region) {
    const Button* button = region->button.Get();
    if (button == nullptr || button->Operation() != operation) continue;
    // The middle first, then a grid over the area, for a button partly under something else.
    constexpr int kSteps = 8;
    for (int ring = 0; ring <= kSteps / 2; ++ring) {
      for (int i = -ring; i <= ring; ++i) {
        for (int j = -ring; j <= ring; ++j) {
          if (std::max(std::abs(i), std::abs(j)) != ring) continue;
          const Vec2 point{region->rect.x + region->rect.w * (0.5f + static_cast<float>(i) / (kSteps + 1)),
                           region->rect.y + region->rect.h * (0.5f + static_cast<float>(j) / (kSteps + 1))};
          if (ButtonAt(frame, point) == region->button) return point;
        }
      }
    }
  }
  return std::nullopt;
}

}  // namespace twofold
