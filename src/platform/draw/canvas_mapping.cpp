/*
 * Fits one rectangle into another with a single scale for both axes, then maps points by that
 * scale and an offset.
 */
#include "platform/draw/canvas_mapping.h"

#include <algorithm>

namespace twofold {

// Sizes below 1 count as 1, which keeps the scale that ToCanvas divides by above zero.
CanvasFit::CanvasFit(int outputWidth, int outputHeight)
    : outputWidth_(std::max(outputWidth, 1)), outputHeight_(std::max(outputHeight, 1)) {
  const Vec2 reference = CanvasSpace::kReferenceSize;
  // An output 2 times the reference width and 1.5 times its height gets scale 1.5; the spare width
  // becomes two equal side bars.
  scale_ = std::min(static_cast<float>(outputWidth_) / reference.x, static_cast<float>(outputHeight_) / reference.y);
  canvas_.w = reference.x * scale_;
  canvas_.h = reference.y * scale_;
  canvas_.x = (static_cast<float>(outputWidth_) - canvas_.w) * 0.5f;
  canvas_.y = (static_cast<float>(outputHeight_) - canvas_.h) * 0.5f;
}

Vec2 CanvasFit::ToPixels(Vec2 canvasPoint) const {
  // canvas_.y + canvas_.h is the bottom edge in pixels, where canvas y is 0.
  return {canvas_.x + canvasPoint.x * scale_, canvas_.y + canvas_.h - canvasPoint.y * scale_};
}

Vec2 CanvasFit::ToCanvas(Vec2 pixel) const {
  return {(pixel.x - canvas_.x) / scale_, (canvas_.y + canvas_.h - pixel.y) / scale_};
}

WorldMapping::WorldMapping(const WorldView& view) : worldCenter_(view.worldCenter), canvasCenter_(view.canvasCenter) {
  // A world size of zero or less gives scale 0, so every point maps to the canvas centre.
  const float sx = view.worldSize.x > 0.0f ? view.canvasSize.x / view.worldSize.x : 0.0f;
  const float sy = view.worldSize.y > 0.0f ? view.canvasSize.y / view.worldSize.y : 0.0f;
  scale_ = std::min(sx, sy);
}

}  // namespace twofold
