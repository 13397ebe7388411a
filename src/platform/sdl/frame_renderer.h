#pragma once

#include <SDL.h>

#include "platform/sdl/corner_cache.h"
#include "platform/sdl/draw_frame.h"
#include "platform/sdl/text_cache.h"

namespace twofold {

// Puts a DrawFrame into the renderer's back buffer; the caller presents it (or reads it first).
class FrameRenderer {
 public:
  FrameRenderer(SDL_Renderer* renderer, TextCache& text) : renderer_(renderer), text_(text), corners_(renderer) {}
  void Draw(const DrawFrame& frame);
  // Lets go of cached pieces the recent frames did not use.
  void EndFrame() {
    text_.EndFrame();
    corners_.EndFrame();
  }

 private:
  void DrawRect(const DrawCommand& command);
  void DrawText(const DrawCommand& command);

  SDL_Renderer* renderer_;
  TextCache& text_;
  CornerCache corners_;
};

}  // namespace twofold
