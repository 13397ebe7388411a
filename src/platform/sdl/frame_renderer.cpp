/*
 * Paints a frame by clearing the output and then drawing its commands in order, so later ones
 * cover earlier ones. A rectangle is made of filled bands plus corner textures, and text is copied
 * from a cached line texture. Cached textures can serve several commands, so colour and alpha are
 * set on them anew before each copy.
 */
#include "platform/sdl/frame_renderer.h"

#include <cmath>

#include "platform/sdl/rounded_rect_parts.h"

namespace twofold {

void FrameRenderer::Draw(const DrawFrame& frame) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 255);
  SDL_RenderClear(renderer_);
  for (const DrawCommand& command : frame.commands) {
    if (command.kind == DrawKind::Rect) {
      DrawRect(command);
    } else {
      DrawText(command);
    }
  }
}

void FrameRenderer::DrawRect(const DrawCommand& command) {
  const RoundedRectParts parts = SplitRoundedRect(command.rect, command.radius);
  const Color c = command.color;
  // Opaque bands need no blending; a software renderer fills them many times faster without it.
  SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  if (parts.bandCount > 0) SDL_RenderFillRects(renderer_, parts.bands.data(), parts.bandCount);
  // Square rectangles stop here and never touch the corner cache.
  if (parts.radius == 0) return;
  const std::array<SDL_Texture*, 4>& quarters = corners_.Get(parts.radius);
  for (size_t i = 0; i < quarters.size(); ++i) {
    // A corner SDL could not make is left out, while the bands and the other corners are still
    // drawn.
    if (quarters[i] == nullptr) continue;
    SDL_SetTextureColorMod(quarters[i], c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(quarters[i], c.a);
    SDL_RenderCopy(renderer_, quarters[i], nullptr, &parts.corners[i]);
  }
}

void FrameRenderer::DrawText(const DrawCommand& command) {
  const TextCache::Line* line = text_.Get(command.text, command.pixelSize);
  if (line == nullptr) return;
  float left = command.rect.x - static_cast<float>(line->width) * 0.5f;
  if (command.align == TextAlign::Left) left = command.rect.x;
  if (command.align == TextAlign::Right) left = command.rect.x - static_cast<float>(line->width);
  // Whole-pixel placement at the texture's own size: the glyphs are copied 1:1, never resampled.
  const SDL_Rect target{static_cast<int>(std::lround(left)),
                        static_cast<int>(std::lround(command.rect.y - static_cast<float>(line->height) * 0.5f)),
                        line->width, line->height};
  SDL_SetTextureColorMod(line->texture, command.color.r, command.color.g, command.color.b);
  SDL_SetTextureAlphaMod(line->texture, command.color.a);
  SDL_RenderCopy(renderer_, line->texture, nullptr, &target);
}

}  // namespace twofold
