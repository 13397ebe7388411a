/*
 * Answers, from a built frame's regions alone, which button a pixel hits, where a button can be
 * tapped, and which buttons are within reach. Regions are in drawing order, so each search runs
 * backwards to meet the topmost first. ButtonAt decides what a tap hits; FreePoint probes through
 * it, and the other lookups use FreePoint, so a fully covered button is not offered to keys or
 * focus.
 */
#include "engine/draw/hit_test.h"

#include <algorithm>
#include <cstdlib>

#include "engine/stable_order.h"

namespace twofold {

Ref<Button> ButtonAt(const DrawFrame& frame, Vec2 pixel) {
  if (frame.interstitial) return {};
  for (auto region = frame.regions.rbegin(); region != frame.regions.rend(); ++region) {
    // The topmost region containing the pixel decides even when it has no button: the empty result
    // is what stops the tap there.
    if (region->rect.Contains(pixel)) return region->button;
  }
  return {};
}

namespace {

// A point of the region where a tap reaches its button: the middle first, then a grid over the
// area, for a button partly under something else.
std::optional<Vec2> FreePoint(const DrawFrame& frame, const HitRegion& region) {
  constexpr int kSteps = 8;
  // Ring 4 reaches 0.5 ± 4/9 of each side, about 0.06 to 0.94, so no probe lies on an edge. A gap
  // narrower than the grid spacing can be missed.
  for (int ring = 0; ring <= kSteps / 2; ++ring) {
    for (int i = -ring; i <= ring; ++i) {
      for (int j = -ring; j <= ring; ++j) {
        // Inner points were tried by smaller rings.
        if (std::max(std::abs(i), std::abs(j)) != ring) continue;
        const Vec2 point{region.rect.x + region.rect.w * (0.5f + static_cast<float>(i) / (kSteps + 1)),
                         region.rect.y + region.rect.h * (0.5f + static_cast<float>(j) / (kSteps + 1))};
        if (ButtonAt(frame, point) == region.button) return point;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Vec2> TapPoint(const DrawFrame& frame, std::string_view operation) {
  for (auto region = frame.regions.rbegin(); region != frame.regions.rend(); ++region) {
    const Button* button = region->button.Get();
    if (button == nullptr || button->Operation() != operation) continue;
    if (std::optional<Vec2> point = FreePoint(frame, *region)) return point;
  }
  return std::nullopt;
}

std::vector<ShownButton> ShownButtons(const DrawFrame& frame) {
  std::vector<ShownButton> shown;
  if (frame.interstitial) return shown;
  for (auto region = frame.regions.rbegin(); region != frame.regions.rend(); ++region) {
    if (!region->button.Get()) continue;
    const bool seen = std::any_of(shown.begin(), shown.end(),
                                  [&](const ShownButton& other) { return other.button == region->button; });
    // A covered region is not recorded, so a lower region of the same button can still list it.
    if (!seen && FreePoint(frame, *region)) shown.push_back({region->button, region->rect});
  }
  // Rows first: a button whose middle lies within half the height of the row's first button
  // (the highest) belongs to that row.
  SortStably(shown, [](const ShownButton& a, const ShownButton& b) {
    return a.rect.y + a.rect.h * 0.5f < b.rect.y + b.rect.h * 0.5f;
  });
  std::vector<int> rows(shown.size(), 0);
  float rowMiddle = 0.0f;
  float rowHalf = -1.0f;
  int row = -1;
  for (size_t i = 0; i < shown.size(); ++i) {
    const float middle = shown[i].rect.y + shown[i].rect.h * 0.5f;
    // Measured from the row's first button, so rows cannot drift: with middle 120 and height 40, a
    // middle at 135 joins and 140 starts a new row.
    if (row < 0 || middle - rowMiddle >= rowHalf) {
      ++row;
      rowMiddle = middle;
      rowHalf = shown[i].rect.h * 0.5f;
    }
    rows[i] = row;
  }
  // Sorts indices because `rows` is matched to `shown` by position.
  const std::vector<size_t> order = StableOrder(shown.size(), [&](size_t a, size_t b) {
    if (rows[a] != rows[b]) return rows[a] < rows[b];
    return shown[a].rect.x < shown[b].rect.x;
  });
  std::vector<ShownButton> sorted;
  sorted.reserve(shown.size());
  for (size_t i : order) sorted.push_back(shown[i]);
  return sorted;
}

Ref<Button> ButtonForKey(const DrawFrame& frame, ButtonKey key) {
  // Without this check, None would match buttons whose key is None.
  if (key == ButtonKey::None || frame.interstitial) return {};
  for (auto region = frame.regions.rbegin(); region != frame.regions.rend(); ++region) {
    const Button* button = region->button.Get();
    if (button != nullptr && button->key == key && FreePoint(frame, *region)) return region->button;
  }
  return {};
}

}  // namespace twofold
