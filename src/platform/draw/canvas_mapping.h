#pragma once

#include "platform/layout.h"
#include "platform/vec2.h"

namespace twofold {

// A rectangle in output pixels: origin top-left, y downwards, as the renderer draws.
struct PixelRect {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
  bool Contains(Vec2 point) const { return point.x >= x && point.x < x + w && point.y >= y && point.y < y + h; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The reference canvas fitted into the output: as large as it fits, keeping its aspect ratio,
// centred, with bars on the two sides that are left over.
class CanvasFit {
 public:
  CanvasFit(int outputWidth, int outputHeight);

  int OutputWidth() const { return outputWidth_; }
  int OutputHeight() const { return outputHeight_; }
  // Output pixels per reference pixel.
  float Scale() const { return scale_; }
  PixelRect CanvasRect() const { return canvas_; }
  // A canvas point (y up) to output pixels (y down), and back.
  Vec2 ToPixels(Vec2 canvasPoint) const;
  Vec2 ToCanvas(Vec2 pixel) const;

 private:
  int outputWidth_;
  int outputHeight_;
  float scale_;
  PixelRect canvas_;
};

// World space to canvas units through a WorldView: the world rectangle into the canvas rectangle,
// as large as it fits, keeping its aspect ratio, centred.
class WorldMapping {
 public:
  explicit WorldMapping(const WorldView& view);
  Vec2 ToCanvas(Vec2 worldPoint) const { return canvasCenter_ + (worldPoint - worldCenter_) * scale_; }
  // Canvas units per world unit.
  float Scale() const { return scale_; }

 private:
  Vec2 worldCenter_;
  Vec2 canvasCenter_;
  float scale_;
};

}  // namespace twofold
