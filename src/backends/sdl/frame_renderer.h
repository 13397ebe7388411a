#pragma once

#include <SDL.h>

#include <vector>

#include "backends/sdl/corner_cache.h"
#include "backends/sdl/text_cache.h"
#include "engine/draw/damage.h"
#include "engine/draw/draw_frame.h"

namespace twofold {

// Puts a DrawFrame into the renderer's back buffer; the caller presents it (or reads it first).
// SDL's software renderer draws into the window's own pixels, which stay as they are from one
// frame to the next; there only the part of the picture that changed is drawn again.
class FrameRenderer {
 public:
  FrameRenderer(SDL_Renderer* renderer, TextCache& text);
  // `change` says where `frame` differs from what the target holds now (the frame driver's one
  // comparison); Everything, the default, draws the whole frame.
  void Draw(const DrawFrame& frame, const Damage& change = {});
  // Where a command can put pixels.
  PixelRect Reach(const DrawCommand& command);
  bool KeepsPixels() const { return keepsPixels_; }
  // Lets go of cached pieces the recent frames did not use.
  void EndFrame() {
    text_.EndFrame();
    corners_.EndFrame();
  }

 private:
  void DrawCommands(const DrawFrame& frame, const SDL_Rect* clip);
  void DrawRect(const DrawCommand& command);
  void DrawText(const DrawCommand& command);
  SDL_Rect TextTarget(const DrawCommand& command, const TextCache::Line& line) const;

  SDL_Renderer* renderer_;
  TextCache& text_;
  CornerCache corners_;
  bool keepsPixels_ = false;
  std::vector<PixelRect> bounds_;  // of the frame being drawn, one per command
};

}  // namespace twofold
