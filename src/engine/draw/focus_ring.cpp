#include "engine/draw/focus_ring.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/hit_test.h"

namespace twofold {
namespace {

constexpr size_t kMostEarlier = 8;

bool IsShown(const std::vector<ShownButton>& shown, Ref<Button> button) {
  return std::any_of(shown.begin(), shown.end(), [&](const ShownButton& s) { return s.button == button; });
}

}  // namespace

void FocusRing::Step(const DrawFrame& shown, int step) {
  const std::vector<ShownButton> buttons = ShownButtons(shown);
  active_ = true;
  if (buttons.empty()) return;
  const auto at =
      std::find_if(buttons.begin(), buttons.end(), [&](const ShownButton& s) { return s.button == focused_; });
  if (at == buttons.end()) {
    focused_ = step >= 0 ? buttons.front().button : buttons.back().button;
    return;
  }
  const int count = static_cast<int>(buttons.size());
  const int index = static_cast<int>(at - buttons.begin());
  focused_ = buttons[static_cast<size_t>(((index + step) % count + count) % count)].button;
}

void FocusRing::Follow(const DrawFrame& shown) {
  if (!active_) return;
  const std::vector<ShownButton> buttons = ShownButtons(shown);
  for (const ShownButton& button : buttons) {
    if (focused_ && button.button == focused_) {
      focusedRect_ = button.rect;
      return;
    }
  }
  // A button put in the place of the focused one (a toggle's other state) takes the focus on.
  for (const ShownButton& button : buttons) {
    if (focused_ && button.rect == focusedRect_) {
      focused_ = button.button;
      return;
    }
  }
  // The latest earlier focus that is shown again takes it back.
  for (size_t i = earlier_.size(); i-- > 0;) {
    if (IsShown(buttons, earlier_[i])) {
      focused_ = earlier_[i];
      earlier_.resize(i);
      return;
    }
  }
  if (buttons.empty()) return;  // kept, to come back after an interstitial
  if (focused_) {
    if (earlier_.size() == kMostEarlier) earlier_.erase(earlier_.begin());
    earlier_.push_back(focused_);
  }
  focused_ = buttons.front().button;
}

void DrawFocusRing(DrawFrame& frame, Ref<Button> focused) {
  if (!focused || frame.interstitial) return;
  const HitRegion* region = nullptr;
  for (auto r = frame.regions.rbegin(); r != frame.regions.rend() && region == nullptr; ++r) {
    if (r->button == focused) region = &*r;
  }
  if (region == nullptr) return;
  const float unit = std::max(1.0f, std::round(frame.layout.Density()));
  // Bands from the outside in: light, then dark, just outside the button.
  const struct {
    float outset;
    float width;
    Color color;
  } bands[] = {{5.0f * unit, 2.0f * unit, Color{255, 255, 255}}, {3.0f * unit, 3.0f * unit, Color{16, 20, 22}}};
  for (const auto& band : bands) {
    const PixelRect outer{std::floor(region->rect.x - band.outset), std::floor(region->rect.y - band.outset),
                          std::ceil(region->rect.w + 2.0f * band.outset),
                          std::ceil(region->rect.h + 2.0f * band.outset)};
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
