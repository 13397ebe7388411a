#include "engine/draw/focus_ring.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/hit_test.h"

namespace twofold {
namespace {

constexpr size_t kMostEarlier = 8;

// Within a tenth of the size: the one replaced may have been drawn pressed, a little smaller.
bool SamePlace(const PixelRect& was, const PixelRect& now) {
  const Vec2 middle{now.x + now.w * 0.5f, now.y + now.h * 0.5f};
  return was.Contains(middle) && std::abs(was.w - now.w) <= 0.1f * was.w && std::abs(was.h - now.h) <= 0.1f * was.h;
}

}  // namespace

void FocusRing::Step(const DrawFrame& shown, int step) {
  const std::vector<ShownButton> buttons = ShownButtons(shown);
  active_ = true;
  if (buttons.empty()) return;
  const auto at =
      std::find_if(buttons.begin(), buttons.end(), [&](const ShownButton& s) { return s.button == focused_; });
  const int count = static_cast<int>(buttons.size());
  const int index = static_cast<int>(at - buttons.begin());
  const ShownButton& next = at == buttons.end()
                                ? (step >= 0 ? buttons.front() : buttons.back())
                                : buttons[static_cast<size_t>(((index + step) % count + count) % count)];
  FocusOn(next.button, next.rect);
}

void FocusRing::Follow(const DrawFrame& shown) {
  if (!active_) return;
  const std::vector<ShownButton> buttons = ShownButtons(shown);
  const auto take = [this](const ShownButton& button) {
    focused_ = button.button;
    focusedRect_ = button.rect;
  };
  const auto find = [&buttons](Ref<Button> wanted) {
    return std::find_if(buttons.begin(), buttons.end(), [&](const ShownButton& s) { return s.button == wanted; });
  };
  if (focused_) {
    if (const auto at = find(focused_); at != buttons.end()) return take(*at);
  }
  // The latest earlier focus that is shown again takes it back.
  for (size_t i = earlier_.size(); i-- > 0;) {
    if (const auto at = find(earlier_[i]); at != buttons.end()) {
      earlier_.resize(i);
      return take(*at);
    }
  }
  // A button of the same size put in the place of the focused one (a toggle's other state) takes
  // the focus on, not one of a panel's that happens to lie there.
  if (focused_) {
    for (const ShownButton& button : buttons) {
      if (SamePlace(focusedRect_, button.rect)) return take(button);
    }
  }
  if (buttons.empty()) return;  // kept, to come back after an interstitial
  if (focused_) {
    if (earlier_.size() == kMostEarlier) earlier_.erase(earlier_.begin());
    earlier_.push_back(focused_);
  }
  take(buttons.front());
}

void DrawFocusRing(DrawFrame& frame, Ref<Button> focused, bool active) {
  const PixelRect* around = nullptr;
  if (frame.interstitial) {
    if (active) around = &frame.interstitialClose;
  } else if (focused) {
    for (auto r = frame.regions.rbegin(); r != frame.regions.rend() && around == nullptr; ++r) {
      if (r->button == focused) around = &r->rect;
    }
  }
  if (around == nullptr) return;
  const PixelRect rect = *around;
  const float unit = std::max(1.0f, std::round(frame.layout.Density()));
  // Bands from the outside in: light, then dark, just outside the button.
  const struct {
    float outset;
    float width;
    Color color;
  } bands[] = {{5.0f * unit, 2.0f * unit, Color{255, 255, 255}}, {3.0f * unit, 3.0f * unit, Color{16, 20, 22}}};
  for (const auto& band : bands) {
    const PixelRect outer{std::floor(rect.x - band.outset), std::floor(rect.y - band.outset),
                          std::ceil(rect.w + 2.0f * band.outset), std::ceil(rect.h + 2.0f * band.outset)};
    const PixelRect sides[] = {
        {outer.x, outer.y, outer.w, band.width},
        {outer.x, outer.y + outer.h - band.width, outer.w, band.width},
        {outer.x, outer.y + band.width, band.width, outer.h - 2.0f * band.width},
        {outer.x + outer.w - band.width, outer.y + band.width, band.width, outer.h - 2.0f * band.width},
    };
    for (const PixelRect& side : sides) {
      DrawCommand command;
      command.kind = DrawKind::Rect;
      command.rect = side;
      command.color = band.color;
      frame.commands.push_back(command);
    }
  }
}

}  // namespace twofold
