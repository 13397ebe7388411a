/*
 * Draws a frame's commands in order, later ones over earlier ones, and leaves out work that would
 * not show. Draw chooses between the whole output and a clipped part; DrawCommands then measures
 * every command, skips those HiddenCommands marks, paints the background where needed and passes
 * the rest to DrawRect or DrawText. Text is looked up in the cache twice per frame, first to
 * measure it and then to draw it, so the second lookup normally finds the texture the first one
 * made.
 */
#include "backends/sdl/frame_renderer.h"

#include <cmath>
#include <cstring>

#include "backends/sdl/rounded_rect_parts.h"
#include "engine/draw/occlusion.h"

namespace twofold {

namespace {

// Rounds outward so that no partly covered pixel is lost: x 10.4 with width 5.2 ends at 15.6 and
// becomes x 10 with width 6.
SDL_Rect Enclosing(PixelRect rect) {
  const int x0 = static_cast<int>(std::floor(rect.x));
  const int y0 = static_cast<int>(std::floor(rect.y));
  const int x1 = static_cast<int>(std::ceil(rect.x + rect.w));
  const int y1 = static_cast<int>(std::ceil(rect.y + rect.h));
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, TextCache& text)
    : renderer_(renderer), text_(text), corners_(renderer) {
  SDL_RendererInfo info;
  // If SDL cannot describe the renderer this stays false, and every frame is drawn whole.
  keepsPixels_ = SDL_GetRendererInfo(renderer, &info) == 0 && std::strcmp(info.name, "software") == 0;
}

void FrameRenderer::Draw(const DrawFrame& frame, const Damage& change) {
  // A renderer that does not keep its pixels has an undefined back buffer after presenting.
  if (change.kind == Damage::Kind::Everything || !keepsPixels_) {
    DrawCommands(frame, nullptr);
    return;
  }
  if (change.kind == Damage::Kind::None) return;
  SDL_Rect clip = Enclosing(change.area);
  const SDL_Rect whole{0, 0, frame.outputWidth, frame.outputHeight};
  // False means that the changed area lies outside the output or is empty, so there is nothing to
  // draw.
  if (!SDL_IntersectRect(&clip, &whole, &clip)) return;
  DrawCommands(frame, &clip);
}

void FrameRenderer::DrawCommands(const DrawFrame& frame, const SDL_Rect* clip) {
  bounds_.clear();
  // Commands outside the clip are measured too, because bounds_ must match frame.commands index
  // for index, both for HiddenCommands and for the loop below.
  for (const DrawCommand& command : frame.commands) bounds_.push_back(Reach(command));
  const std::vector<bool> hidden = HiddenCommands(frame, bounds_);
  const SDL_Rect area = clip ? *clip : SDL_Rect{0, 0, frame.outputWidth, frame.outputHeight};
  const PixelRect areaRect{static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.w),
                           static_cast<float>(area.h)};

  // Outside the clip the target still holds the earlier picture. Without the clip, a translucent
  // command that crosses its edge would blend over itself there. Null turns clipping off.
  SDL_RenderSetClipRect(renderer_, clip);
  if (!CoveredByOpaqueRect(frame, areaRect)) {
    // Blending is off so that the background replaces the old pixels whatever mode the last draw
    // left set.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 255);
    // SDL_RenderClear ignores the clip rectangle and would wipe the pixels to be kept, so a
    // partial redraw fills the clip instead.
    if (clip == nullptr) {
      SDL_RenderClear(renderer_);
    } else {
      SDL_RenderFillRect(renderer_, clip);
    }
  }
  for (size_t i = 0; i < frame.commands.size(); ++i) {
    if (hidden[i]) continue;
    const DrawCommand& command = frame.commands[i];
    if (clip != nullptr) {
      // Text that could not be rendered has empty bounds, which intersect nothing, so it is
      // skipped here too.
      const SDL_Rect bounds = Enclosing(bounds_[i]);
      if (!SDL_HasIntersection(&bounds, clip)) continue;
    }
    if (command.kind == DrawKind::Rect) {
      DrawRect(command);
    } else {
      DrawText(command);
    }
  }
  // The clip is renderer state and would otherwise limit whatever is drawn next.
  SDL_RenderSetClipRect(renderer_, nullptr);
}

// The extent of text is known only from its texture, so measuring a line also renders it into the
// cache. Text without a texture reaches nowhere.
PixelRect FrameRenderer::Reach(const DrawCommand& command) {
  if (command.kind == DrawKind::Rect) return command.rect;
  const TextCache::Line* line = text_.Get(command.text, command.pixelSize, command.color);
  if (line == nullptr) return {};
  const SDL_Rect target = TextTarget(command, *line);
  return {static_cast<float>(target.x), static_cast<float>(target.y), static_cast<float>(target.w),
          static_cast<float>(target.h)};
}

void FrameRenderer::DrawRect(const DrawCommand& command) {
  const RoundedRectParts parts = SplitRoundedRect(command.rect, command.radius);
  const Color c = command.color;
  // Opaque bands need no blending; a software renderer fills them many times faster without it.
  SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  if (parts.bandCount > 0) SDL_RenderFillRects(renderer_, parts.bands.data(), parts.bandCount);
  if (parts.radius == 0) return;
  const std::array<SDL_Texture*, 4>& quarters = corners_.Get(parts.radius, c);
  // The quarters are matched to the corner squares by index, so both arrays must keep the same
  // order.
  for (size_t i = 0; i < quarters.size(); ++i) {
    if (quarters[i] != nullptr) SDL_RenderCopy(renderer_, quarters[i], nullptr, &parts.corners[i]);
  }
}

SDL_Rect FrameRenderer::TextTarget(const DrawCommand& command, const TextCache::Line& line) const {
  float left = command.rect.x - static_cast<float>(line.width) * 0.5f;
  if (command.align == TextAlign::Left) left = command.rect.x;
  if (command.align == TextAlign::Right) left = command.rect.x - static_cast<float>(line.width);
  // Whole-pixel placement at the texture's own size: the glyphs are copied 1:1, never resampled.
  return {static_cast<int>(std::lround(left)),
          static_cast<int>(std::lround(command.rect.y - static_cast<float>(line.height) * 0.5f)), line.width,
          line.height};
}

void FrameRenderer::DrawText(const DrawCommand& command) {
  const TextCache::Line* line = text_.Get(command.text, command.pixelSize, command.color);
  if (line == nullptr) return;
  const SDL_Rect target = TextTarget(command, *line);
  SDL_RenderCopy(renderer_, line->texture, nullptr, &target);
}

}  // namespace twofold
