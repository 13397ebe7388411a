#pragma once

#include "platform/color.h"
#include "platform/component.h"
#include "platform/vec2.h"

namespace twofold {

// Marks a root whose subtree is laid out on the portrait reference canvas: units are reference
// pixels, origin at the bottom-left corner, y upwards. The renderer scales the canvas to fit the
// window and draws canvas roots after world space, in scene order, so they lie on top.
class CanvasSpace final : public Component {
 public:
  static constexpr Vec2 kReferenceSize{540.0f, 960.0f};
  // The strip at the bottom of the canvas that the interface keeps free for the ad banner.
  static constexpr float kBannerHeight = 60.0f;
};

// Shows world space (everything not under a CanvasSpace root): the world rectangle centred on
// `worldCenter` of size `worldSize` is drawn into the canvas rectangle centred on `canvasCenter`
// of size `canvasSize`, keeping its aspect ratio.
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
};

}  // namespace twofold
