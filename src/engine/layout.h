#pragma once

#include <cstdint>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/vec2.h"

namespace twofold {

// Marks a root whose subtree is laid out on the portrait reference canvas: units are reference
// pixels, origin at the bottom-left corner, y upwards. The canvas keeps the reference width on
// every screen; on a screen taller than the reference it grows in height, and each part of the
// interface keeps to the edge it is anchored to (CanvasAnchor). The renderer draws canvas roots
// after world space, in scene order, so they lie on top.
//
// A low screen wider than 4:3 (a phone on its side) has a layout of its own: the side canvas, 720
// by 540 units, fitted to the screen's height and centred, the room beside it left to backdrops.
// Parts with a SidePlace go where it says; everything else keeps its place around the middle.
class CanvasSpace final : public Component {
 public:
  static constexpr Vec2 kReferenceSize{540.0f, 960.0f};
  static constexpr Vec2 kSideSize{720.0f, 540.0f};
  // Screens lower than this many CSS pixels and wider than 4:3 get the side canvas.
  static constexpr float kSideBelowHeight = 600.0f;
  static constexpr float kSideAboveAspect = 4.0f / 3.0f;
  // The strip at the bottom of the canvas that the interface keeps free for the ad banner.
  static constexpr float kBannerHeight = 60.0f;
};

// Where a part of the interface stays when the canvas is taller than the reference: with the
// bottom edge, halfway, or with the top edge. It keeps its distance from that edge (or from the
// middle) as laid out on the reference canvas.
enum class Anchor : uint8_t { Bottom, Middle, Top };

// Anchors the object it is on and everything under it, unless something below anchors again.
// Canvas content with no anchor above it keeps to the middle.
class CanvasAnchor final : public Component {
 public:
  explicit CanvasAnchor(Anchor anchor) : anchor(anchor) {}
  Anchor anchor;
};

// Where the object it is on lies on the side canvas: its centre, in side-canvas units (origin at
// the bottom-left). Everything under it moves with it, unless it has a SidePlace of its own.
class SidePlace final : public Component {
 public:
  explicit SidePlace(Vec2 center) : center(center) {}
  Vec2 center;
};

// Marks an object that lies over its siblings while shown, such as a panel: marked siblings are
// drawn after the others, the one shown last on top, and take taps in that order. Only the
// drawing changes; scene order, and with it the order of the every-frame calls, stays as built.
class RaiseWhenShown final : public Component {};

// Shows world space (everything not under a CanvasSpace root): the world rectangle centred on
// `worldCenter` of size `worldSize` is drawn into the canvas rectangle centred on `canvasCenter`
// of size `canvasSize`, as large as it fits, keeping its aspect ratio; across it is centred, and
// up and down it keeps to the rectangle's top edge, its middle or its bottom edge (`keep`), so
// the room it leaves is in one place. On a taller canvas the rectangle takes the extra height: its
// lower edge keeps to the bottom of the canvas and its upper edge to the top.
class WorldView final : public Component {
 public:
  WorldView(Vec2 worldCenter, Vec2 worldSize, Vec2 canvasCenter, Vec2 canvasSize, Color clearColor)
      : worldCenter(worldCenter),
        worldSize(worldSize),
        canvasCenter(canvasCenter),
        canvasSize(canvasSize),
        clearColor(clearColor) {}
  Vec2 worldCenter;
  Vec2 worldSize;
  Vec2 canvasCenter;
  Vec2 canvasSize;
  Color clearColor;
  Anchor keep = Anchor::Middle;
  // The rectangle on the side canvas; with no size, the portrait one moved as the middle moves.
  Vec2 sideCenter;
  Vec2 sideSize;
};

}  // namespace twofold
