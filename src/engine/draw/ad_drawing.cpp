/*
 * Turns the overlay's state into rectangles, texts and tap-blocking regions appended to a frame,
 * so append order alone puts them above what the frame already holds. The banner goes in first and
 * the interstitial last, which lets the dimming cover the strip too. Both draw through one
 * emitter: it scales sizes from reference pixels, while positions reach it already in output
 * pixels. The interstitial also leaves its close button's rectangle in the frame.
 */
#include "engine/draw/ad_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace twofold {

namespace {

namespace look {
constexpr Color kBannerFill{255, 255, 255};
constexpr Color kBannerRule{0, 0, 0, 28};
constexpr Color kBadgeFill{242, 177, 52};
constexpr Color kBadgeText{46, 32, 0};
constexpr Color kBannerText{88, 98, 100};
constexpr Color kDim{20, 26, 28, 200};
constexpr Color kCardFill{255, 255, 255};
constexpr Color kPictureFill{226, 233, 231};
constexpr Color kTitle{70, 86, 90};
constexpr Color kCaption{76, 90, 92};
constexpr Color kCloseFill{52, 80, 86};
constexpr Color kCloseText{250, 250, 246};
}  // namespace look

class Emitter {
 public:
  Emitter(DrawFrame& frame, float scale) : frame_(frame), scale_(scale) {}

  // Sizes in reference pixels around a centre in output pixels.
  PixelRect Rect(Vec2 center, Vec2 size, float radius, Color color) {
    DrawCommand command;
    command.kind = DrawKind::Rect;
    // Position and size are rounded separately: at scale 0.5 the 44 x 28 badge is 22 x 14 pixels
    // wherever its centre falls.
    command.rect = {std::round(center.x - size.x * scale_ * 0.5f), std::round(center.y - size.y * scale_ * 0.5f),
                    std::round(size.x * scale_), std::round(size.y * scale_)};
    command.radius = radius * scale_;
    command.color = color;
    frame_.commands.push_back(command);
    // The rounded rectangle goes back to the caller, so a tap area made from it matches the pixels
    // drawn.
    return command.rect;
  }
  void Fill(PixelRect rect, Color color) {
    DrawCommand command;
    command.kind = DrawKind::Rect;
    command.rect = rect;
    command.color = color;
    frame_.commands.push_back(command);
  }
  void Text(Vec2 anchor, const char* text, float size, Color color, TextAlign align = TextAlign::Center) {
    // Text that rounds to nothing is dropped: size 18 at scale 0.02 is 0.36, which gives 0.
    const int pixelSize = static_cast<int>(std::lround(size * scale_));
    if (pixelSize < 1) return;
    DrawCommand command;
    command.kind = DrawKind::Text;
    command.rect = {anchor.x, anchor.y, 0.0f, 0.0f};
    command.color = color;
    command.text = text;
    command.pixelSize = pixelSize;
    command.align = align;
    frame_.commands.push_back(command);
  }
  // The region carries an empty button, so it covers what lies beneath without naming anything to
  // press.
  void Block(PixelRect rect) { frame_.regions.push_back({rect, {}}); }

 private:
  DrawFrame& frame_;
  float scale_;
};

// The strip spans the screen's whole width with its lower edge on the safe area's; what it shows
// is centred over the canvas.
void AppendBanner(Emitter& emit, const CanvasLayout& layout, float bannerHeight) {
  const float scale = layout.Scale();
  const PixelRect safe = layout.SafeArea();
  const PixelRect strip{0.0f, safe.y + safe.h - bannerHeight, static_cast<float>(layout.OutputWidth()), bannerHeight};
  emit.Fill(strip, look::kBannerFill);
  // At least one pixel thick: at scale 0.4 the rounded thickness would be 0 and the rule would
  // vanish.
  emit.Fill({strip.x, strip.y, strip.w, std::max(1.0f, std::round(scale))}, look::kBannerRule);
  const float middle = strip.y + bannerHeight * 0.5f;
  const PixelRect canvas = layout.CanvasRect();
  // The badge spans 118 to 74 units left of the middle and the text starts 64 left of it, a gap of
  // 10.
  const float badgeX = canvas.x + canvas.w * 0.5f - 96.0f * scale;
  emit.Rect({badgeX, middle}, {44.0f, 28.0f}, 6.0f, look::kBadgeFill);
  emit.Text({badgeX, middle}, "Ad", 18.0f, look::kBadgeText);
  emit.Text({badgeX + 32.0f * scale, middle}, "Stand-in banner", 20.0f, look::kBannerText, TextAlign::Left);
  emit.Block(strip);
}

// The card in the middle of the canvas, over the whole screen dimmed.
void AppendInterstitial(DrawFrame& frame, Emitter& emit, const CanvasLayout& layout) {
  const float scale = layout.Scale();
  const PixelRect whole{0.0f, 0.0f, static_cast<float>(layout.OutputWidth()),
                        static_cast<float>(layout.OutputHeight())};
  emit.Fill(whole, look::kDim);
  const Vec2 card = layout.ToPixels(layout.Place(CanvasSpace::kReferenceSize * 0.5f, Anchor::Middle));
  // Upright, or lower and wider on the side canvas, which is 540 units high.
  struct CardLook {
    Vec2 size;
    float titleAbove;
    Vec2 picture;
    float pictureAbove;
    float closeBelow;
  };
  // Offsets are from the card's centre and must stay within half its height. Upright, that half is
  // 300: the picture runs from 170 above to 130 below, the button from 182 to 258 below.
  const CardLook upright{{440.0f, 600.0f}, 232.0f, {360.0f, 300.0f}, 20.0f, 220.0f};
  const CardLook side{{560.0f, 460.0f}, 190.0f, {400.0f, 220.0f}, 10.0f, 172.0f};
  const CardLook& shape = layout.Side() ? side : upright;
  emit.Rect(card, shape.size, 28.0f, look::kCardFill);
  emit.Text({card.x, card.y - shape.titleAbove * scale}, "Advertisement", 36.0f, look::kTitle);
  emit.Rect({card.x, card.y - shape.pictureAbove * scale}, shape.picture, 18.0f, look::kPictureFill);
  emit.Text({card.x, card.y - shape.pictureAbove * scale}, "Your ad here", 30.0f, look::kCaption);
  const Vec2 close{card.x, card.y + shape.closeBelow * scale};
  frame.interstitialClose = emit.Rect(close, {220.0f, 76.0f}, 18.0f, look::kCloseFill);
  emit.Text(close, "Close", 30.0f, look::kCloseText);
  frame.interstitial = true;
  // This covers the close button as well, so a tap on it has to be told by interstitialClose, not
  // by the regions.
  emit.Block(whole);
}

}  // namespace

void AppendAdOverlay(DrawFrame& frame, AdOverlay& overlay, const CanvasLayout& layout) {
  Emitter emit(frame, layout.Scale());
  // Asked even when an interstitial will hide the strip: asking counts as drawing, and without it
  // a finished load would stay due.
  if (overlay.BannerVisible()) {
    const int bannerHeight = overlay.BannerHeightPixels(layout);
    if (bannerHeight > 0) AppendBanner(emit, layout, static_cast<float>(bannerHeight));
  }
  if (overlay.InterstitialShowing()) AppendInterstitial(frame, emit, layout);
}

}  // namespace twofold
