#pragma once

// What one frame puts on screen, worked out from the scene graph without touching SDL.
//   DrawCommand   - a filled rounded rectangle or a line of text, in output pixels
//   HitRegion     - where a tap lands: on a button, or on something that stops it
//   DrawFrame     - the commands and regions of a frame, plus the interstitial's close button
//   BuildDrawFrame

#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/color.h"
#include "engine/draw/canvas_mapping.h"
#include "engine/drawables.h"
#include "engine/ref.h"

namespace twofold {

class AdOverlay;
class Engine;

enum class DrawKind : uint8_t { Rect, Text };

struct DrawCommand {
  DrawKind kind = DrawKind::Rect;
  // Rect: the rectangle, edges on whole pixels. Text: x, y is the anchor (w, h unused).
  PixelRect rect;
  float radius = 0.0f;  // Rect: corner radius in pixels
  Color color;
  std::string text;
  int pixelSize = 0;  // Text: the font's size in output pixels
  TextAlign align = TextAlign::Center;
  friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

// A tap inside `rect` goes to `button`; with no button, the region only stops the tap from
// reaching what lies beneath.
struct HitRegion {
  PixelRect rect;
  Ref<Button> button;
};

struct DrawFrame {
  int outputWidth = 0;
  int outputHeight = 0;
  // How the canvas lay on the screen: taps on this frame and the positions they give the game
  // are worked out with it.
  CanvasLayout layout;
  Color clearColor;
  std::vector<DrawCommand> commands;
  std::vector<HitRegion> regions;  // in drawing order: the last one lies on top
  bool interstitial = false;       // while shown, taps go to its close button only
  PixelRect interstitialClose;

  // Whether the two frames put the same pixels on screen.
  bool SamePicture(const DrawFrame& other) const {
    return outputWidth == other.outputWidth && outputHeight == other.outputHeight && clearColor == other.clearColor &&
           commands == other.commands;
  }
};

// Colour of the window where no scene says otherwise (a scene without a WorldView).
inline constexpr Color kDefaultClearColor{250, 248, 239};

// World space first, through the first shown WorldView, back to front by world z (greater z lies
// farther back; equal z keeps scene order); then every CanvasSpace root in scene order, each part
// placed by its anchor (by its SidePlace on the side layout); then the store's notice while bests
// cannot be kept (store_notice.h); then the ads of `overlay` when given. Among siblings, those marked
// RaiseWhenShown come after the others, in the order they were last shown. Hidden objects and their
// subtrees are skipped, and so are subtrees whose Opacity is 0; a smaller Opacity fades what lies
// under it. A rectangle without rounding that covers the whole reference canvas is a backdrop and
// is drawn across the whole screen, the insets and the sides beside the canvas included. The
// button `held` (a finger went down on it and is still over it) is drawn pressed.
DrawFrame BuildDrawFrame(Engine& engine, const Screen& screen, AdOverlay* overlay, Ref<Button> held = {});
// A screen without insets at one output pixel per density-independent pixel.
inline DrawFrame BuildDrawFrame(Engine& engine, int outputWidth, int outputHeight, AdOverlay* overlay,
                                Ref<Button> held = {}) {
  Screen screen;
  screen.width = outputWidth;
  screen.height = outputHeight;
  return BuildDrawFrame(engine, screen, overlay, held);
}

}  // namespace twofold
