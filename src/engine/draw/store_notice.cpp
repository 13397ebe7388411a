#include "engine/draw/store_notice.h"

#include <cmath>
#include <string>

namespace twofold {

namespace {

namespace look {
constexpr Color kNoticeFill{52, 58, 60};
constexpr Color kNoticeText{250, 248, 239};
// In reference pixels: the longest line fits a phone held upright, and its text is 12 CSS px on
// the narrowest one (360 wide).
constexpr float kNoticeHeight = 40.0f;
constexpr float kNoticeTextSize = 18.0f;
}  // namespace look

}  // namespace

void AppendStoreNotice(DrawFrame& frame, std::string_view line, const CanvasLayout& layout) {
  if (line.empty()) return;
  const float scale = layout.Scale();
  const PixelRect safe = layout.SafeArea();
  DrawCommand strip;
  strip.kind = DrawKind::Rect;
  strip.rect = {0.0f, safe.y, static_cast<float>(layout.OutputWidth()), std::round(look::kNoticeHeight * scale)};
  strip.color = look::kNoticeFill;
  const int pixelSize = static_cast<int>(std::lround(look::kNoticeTextSize * scale));
  if (strip.rect.h <= 0.0f || pixelSize < 1) return;
  const PixelRect canvas = layout.CanvasRect();
  DrawCommand text;
  text.kind = DrawKind::Text;
  text.rect = {canvas.x + canvas.w * 0.5f, strip.rect.y + strip.rect.h * 0.5f, 0.0f, 0.0f};
  text.color = look::kNoticeText;
  text.text = std::string(line);
  text.pixelSize = pixelSize;
  text.align = TextAlign::Center;
  frame.commands.push_back(strip);
  frame.commands.push_back(std::move(text));
}

}  // namespace twofold
