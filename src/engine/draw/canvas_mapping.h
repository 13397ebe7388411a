#pragma once

// From the scene's units to the screen's pixels.
//   PixelRect     - a rectangle in output pixels
//   Screen        - what a frame is drawn for: its size, density and safe-area insets
//   CanvasLayout  - where the canvas lies on a screen, and anchored points on it
//   WorldMapping  - world space into its view's rectangle on the canvas

#include "engine/layout.h"
#include "engine/vec2.h"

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

// Strips along the screen's edges that the interface keeps clear of (a notch, rounded corners,
// the home indicator), in output pixels.
struct ScreenInsets {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
};

struct Screen {
  int width = 0;  // output pixels
  int height = 0;
  // Output pixels per density-independent pixel (a CSS pixel, a window point).
  float density = 1.0f;
  ScreenInsets insets;

  // A screen measured as a page measures it: size and insets in CSS pixels. The output is the
  // backing store, CSS pixels times the density, rounded to whole pixels.
  static Screen FromCssPixels(float cssWidth, float cssHeight, float density, ScreenInsets cssInsets = {});
};

// The canvas on a screen. The insets come off first; what is left is the safe area. A safe area
// lower than 600 CSS pixels and wider than 4:3 gets the side canvas (CanvasSpace::kSideSize)
// fitted to its height and centred. Otherwise the canvas keeps the reference width: on a safe
// area taller than the reference's aspect it fills the area's width and grows in height to fill
// it too; on a wider one it is the reference canvas fitted to the area's height and centred, the
// area beside it left to backdrops.
class CanvasLayout {
 public:
  explicit CanvasLayout(const Screen& screen = {});

  int OutputWidth() const { return outputWidth_; }
  int OutputHeight() const { return outputHeight_; }
  float Density() const { return density_; }
  PixelRect SafeArea() const { return safe_; }
  // Output pixels per canvas unit.
  float Scale() const { return scale_; }
  // Canvas units from the bottom edge to the top: the reference height, or more; the side
  // canvas's height on the side layout.
  float CanvasHeight() const { return canvasHeight_; }
  // Canvas units across: the reference width, or the side canvas's.
  float CanvasWidth() const { return side_ ? CanvasSpace::kSideSize.x : CanvasSpace::kReferenceSize.x; }
  // Whether this is the side layout of a low, wide screen.
  bool Side() const { return side_; }
  PixelRect CanvasRect() const { return canvas_; }

  // How far above its place on the reference canvas content anchored to `anchor` lies (0 on the
  // side layout, whose canvas never grows).
  float Lift(Anchor anchor) const;
  // How far content laid out on the reference canvas and anchored to `anchor` moves: up by its
  // lift, or on the side layout, whatever the anchor, so that the reference canvas's middle lies
  // on the side canvas's.
  Vec2 Shift(Anchor anchor) const;
  // A point laid out on the reference canvas, on this canvas.
  Vec2 Place(Vec2 referencePoint, Anchor anchor) const { return referencePoint + Shift(anchor); }
  // A canvas point (y up) to output pixels (y down), and back.
  Vec2 ToPixels(Vec2 canvasPoint) const;
  Vec2 ToCanvas(Vec2 pixel) const;
  // What the game is told of a touch at `pixel`: from the screen's bottom-left corner, y up, in
  // density-independent pixels, so a swipe's length means the same at every density.
  Vec2 TouchPosition(Vec2 pixel) const;

 private:
  int outputWidth_;
  int outputHeight_;
  float density_;
  PixelRect safe_;
  float scale_;
  float canvasHeight_;
  PixelRect canvas_;
  bool side_ = false;
};

// World space to canvas units through a WorldView on a laid-out canvas: the world rectangle into
// the view's canvas rectangle (its side rectangle on the side layout), as large as it fits,
// keeping its aspect ratio, centred across and kept up and down as the view says.
class WorldMapping {
 public:
  WorldMapping(const WorldView& view, const CanvasLayout& layout);
  Vec2 ToCanvas(Vec2 worldPoint) const { return canvasCenter_ + (worldPoint - worldCenter_) * scale_; }
  Vec2 ToWorld(Vec2 canvasPoint) const { return worldCenter_ + (canvasPoint - canvasCenter_) * (1.0f / scale_); }
  // Canvas units per world unit.
  float Scale() const { return scale_; }

 private:
  Vec2 worldCenter_;
  Vec2 canvasCenter_;
  float scale_;
};

// Where a point laid out on the reference canvas (540 x 960) over what `view` shows lies on
// `layout`'s canvas: over the same point of world space, wherever the layout puts the view. A
// script's touch that starts on the board's middle starts there on every screen.
Vec2 FollowView(const WorldView& view, const CanvasLayout& layout, Vec2 referencePoint);

}  // namespace twofold
