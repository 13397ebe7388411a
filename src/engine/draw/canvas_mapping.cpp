/*
 * Works out where the canvas lies on a screen and converts points between world, canvas and output
 * pixels. The layout's constructor first makes size, density and insets usable, then derives the
 * safe area, and from that the scale and canvas rectangle the conversions share. World mappings
 * build on a finished layout. The cleaning keeps at least one pixel of safe area, so the layout's
 * scale is above zero and can be divided by.
 */
#include "engine/draw/canvas_mapping.h"

#include <algorithm>
#include <cmath>

namespace twofold {

namespace {

// The largest side of a screen, in output pixels: far beyond any real one, and small enough that
// a float still tells its pixels apart, so the layout's sums stay exact enough to leave a pixel.
constexpr float kLargestSide = 4194304.0f;

float Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }
// Finite comes first because clamping a NaN would hand the NaN back.
float ScreenSide(float pixels) { return std::clamp(Finite(pixels, 0.0f), 0.0f, kLargestSide); }
float UsableDensity(float density) { return Finite(density, 0.0f) > 0.0f ? density : 1.0f; }

// The two insets across one side of the screen, each at least 0 and together leaving a pixel.
void ClampInsets(float* low, float* high, float length) {
  *low = std::max(Finite(*low, 0.0f), 0.0f);
  *high = std::max(Finite(*high, 0.0f), 0.0f);
  const float room = length - 1.0f;
  const float total = *low + *high;
  if (total > room) {
    // Both insets shrink in proportion: 300 and 300 on a side of 401 have room for 400, so each
    // becomes 200 and one pixel is left.
    const float keep = room > 0.0f ? room / total : 0.0f;
    *low *= keep;
    *high *= keep;
  }
}

}  // namespace

Screen Screen::FromCssPixels(float cssWidth, float cssHeight, float density, ScreenInsets cssInsets) {
  Screen screen;
  screen.density = UsableDensity(density);
  const float d = screen.density;
  // The product is checked again, since two finite factors can overflow; an infinite one becomes
  // 0, which the layout raises to 1.
  screen.width = static_cast<int>(std::lround(ScreenSide(Finite(cssWidth, 0.0f) * d)));
  screen.height = static_cast<int>(std::lround(ScreenSide(Finite(cssHeight, 0.0f) * d)));
  // Passed on unchecked; the CanvasLayout constructor clamps them.
  screen.insets = {cssInsets.left * d, cssInsets.top * d, cssInsets.right * d, cssInsets.bottom * d};
  return screen;
}

CanvasLayout::CanvasLayout(const Screen& screen)
    : outputWidth_(static_cast<int>(std::max(ScreenSide(static_cast<float>(screen.width)), 1.0f))),
      outputHeight_(static_cast<int>(std::max(ScreenSide(static_cast<float>(screen.height)), 1.0f))),
      density_(UsableDensity(screen.density)) {
  ScreenInsets insets = screen.insets;
  const float width = static_cast<float>(outputWidth_);
  const float height = static_cast<float>(outputHeight_);
  ClampInsets(&insets.left, &insets.right, width);
  ClampInsets(&insets.top, &insets.bottom, height);
  safe_ = {insets.left, insets.top, width - insets.left - insets.right, height - insets.top - insets.bottom};
  // Rounding in the insets' shares can still eat the last pixel: keep one, inside the screen.
  if (!(safe_.w >= 1.0f)) {
    safe_.w = 1.0f;
    safe_.x = std::clamp(safe_.x, 0.0f, width - 1.0f);
  }
  if (!(safe_.h >= 1.0f)) {
    safe_.h = 1.0f;
    safe_.y = std::clamp(safe_.y, 0.0f, height - 1.0f);
  }

  const Vec2 reference = CanvasSpace::kReferenceSize;
  // Height is compared in CSS pixels, the aspect in output pixels. A safe area of 2532 x 1170 at
  // density 3 is 390 high and wider than 1560, so it takes the side canvas.
  side_ = safe_.h / density_ < CanvasSpace::kSideBelowHeight && safe_.w > safe_.h * CanvasSpace::kSideAboveAspect;
  if (side_) {
    const Vec2 sideSize = CanvasSpace::kSideSize;
    scale_ = safe_.h / sideSize.y;
    canvasHeight_ = sideSize.y;
    canvas_.w = sideSize.x * scale_;
    canvas_.h = safe_.h;
    canvas_.x = safe_.x + (safe_.w - canvas_.w) * 0.5f;
    canvas_.y = safe_.y;
  } else if (safe_.h * reference.x >= safe_.w * reference.y) {
    // For example, 1080 x 2340 gives scale 2 and a canvas 1170 units high, 210 more than the
    // reference.
    scale_ = safe_.w / reference.x;
    canvasHeight_ = safe_.h / scale_;
    canvas_ = safe_;
  } else {
    // For example, 1200 x 1600 at density 2 gives a canvas 900 pixels wide with 150 free on either
    // side.
    scale_ = safe_.h / reference.y;
    canvasHeight_ = reference.y;
    canvas_.w = reference.x * scale_;
    canvas_.h = safe_.h;
    canvas_.x = safe_.x + (safe_.w - canvas_.w) * 0.5f;
    canvas_.y = safe_.y;
  }
}

float CanvasLayout::Lift(Anchor anchor) const {
  if (side_) return 0.0f;
  const float extra = canvasHeight_ - CanvasSpace::kReferenceSize.y;
  switch (anchor) {
    case Anchor::Bottom:
      return 0.0f;
    case Anchor::Middle:
      return extra * 0.5f;
    case Anchor::Top:
      return extra;
  }
  return 0.0f;
}

Vec2 CanvasLayout::Shift(Anchor anchor) const {
  if (side_) return (CanvasSpace::kSideSize - CanvasSpace::kReferenceSize) * 0.5f;
  return {0.0f, Lift(anchor)};
}

Vec2 CanvasLayout::ToPixels(Vec2 canvasPoint) const {
  // Canvas y counts up from the canvas's lower edge, so it is subtracted from that edge's pixel
  // row.
  return {canvas_.x + canvasPoint.x * scale_, canvas_.y + canvas_.h - canvasPoint.y * scale_};
}

Vec2 CanvasLayout::ToCanvas(Vec2 pixel) const {
  return {(pixel.x - canvas_.x) / scale_, (canvas_.y + canvas_.h - pixel.y) / scale_};
}

Vec2 CanvasLayout::TouchPosition(Vec2 pixel) const {
  return {pixel.x / density_, (static_cast<float>(outputHeight_) - pixel.y) / density_};
}

WorldMapping::WorldMapping(const WorldView& view, const CanvasLayout& layout)
    : worldCenter_(view.worldCenter), canvasCenter_(layout.Place(view.canvasCenter, Anchor::Middle)) {
  // Place raised the centre by the middle lift; growing the height by twice that keeps the
  // rectangle's lower edge where it was and gives all the extra height to the top.
  Vec2 canvasSize{view.canvasSize.x, view.canvasSize.y + 2.0f * layout.Lift(Anchor::Middle)};
  if (layout.Side() && view.sideSize.x > 0.0f && view.sideSize.y > 0.0f) {
    canvasCenter_ = view.sideCenter;
    canvasSize = view.sideSize;
  }
  // An empty world size gives scale 0, which ToWorld cannot divide by; FollowView tests for it
  // first.
  const float sx = view.worldSize.x > 0.0f ? canvasSize.x / view.worldSize.x : 0.0f;
  const float sy = view.worldSize.y > 0.0f ? canvasSize.y / view.worldSize.y : 0.0f;
  scale_ = std::min(sx, sy);
  // Height left over when the width sets the scale: a 4 x 4 world in 400 x 600 scales by 100 and
  // leaves 200, so keeping an edge moves the centre by 100.
  const float room = canvasSize.y - view.worldSize.y * scale_;
  if (view.keep == Anchor::Top) canvasCenter_.y += room * 0.5f;
  if (view.keep == Anchor::Bottom) canvasCenter_.y -= room * 0.5f;
}

Vec2 FollowView(const WorldView& view, const CanvasLayout& layout, Vec2 referencePoint) {
  // At density 1 and without insets this screen yields the reference canvas itself, with scale 1
  // and no lift.
  Screen reference;
  reference.width = static_cast<int>(CanvasSpace::kReferenceSize.x);
  reference.height = static_cast<int>(CanvasSpace::kReferenceSize.y);
  const WorldMapping before(view, CanvasLayout(reference));
  const WorldMapping now(view, layout);
  if (before.Scale() <= 0.0f || now.Scale() <= 0.0f) return layout.Place(referencePoint, Anchor::Middle);
  return now.ToCanvas(before.ToWorld(referencePoint));
}

}  // namespace twofold
