#include "engine/draw/touch_router.h"

#include "engine/draw/hit_test.h"

namespace twofold {
namespace {

Vec2 EnginePosition(Vec2 pixel, const DrawFrame& shown) { return shown.layout.TouchPosition(pixel); }

}  // namespace

void TouchRouter::Down(FingerId id, Vec2 pixel, const DrawFrame& shown, const AdOverlay& overlay) {
  if (first_) {
    if (static_cast<int>(others_.size()) + 1 >= kMostFingers) return;
    others_.insert(id);
    touches_.SetOtherFingers(static_cast<int>(others_.size()));
    return;
  }
  first_ = id;
  if (overlay.InterstitialShowing()) {
    closeArmed_ = shown.interstitial && shown.interstitialClose.Contains(pixel);
    return;
  }
  touches_.Down(EnginePosition(pixel, shown), ButtonAt(shown, pixel));
}

void TouchRouter::Move(FingerId id, Vec2 pixel, const DrawFrame& shown, const AdOverlay& overlay) {
  if (!first_ || *first_ != id) return;
  if (!overlay.InterstitialShowing()) touches_.Move(EnginePosition(pixel, shown), ButtonAt(shown, pixel));
}

bool TouchRouter::Up(FingerId id, Vec2 pixel, const DrawFrame& shown, AdOverlay& overlay) {
  if (!first_ || *first_ != id) {
    if (others_.erase(id) != 0) touches_.SetOtherFingers(static_cast<int>(others_.size()));
    return false;
  }
  first_.reset();
  if (overlay.InterstitialShowing()) {
    const bool close = closeArmed_ && shown.interstitial && shown.interstitialClose.Contains(pixel);
    closeArmed_ = false;
    if (close) overlay.CloseInterstitial();
    return close;
  }
  touches_.Up(EnginePosition(pixel, shown), ButtonAt(shown, pixel));
  return false;
}

bool TouchRouter::Back(AdOverlay& overlay) {
  if (overlay.InterstitialShowing()) {
    overlay.CloseInterstitial();
    return true;
  }
  touches_.EscapeDown();
  return false;
}

KeyResult TouchRouter::Key(GameKey key, const DrawFrame& shown, AdOverlay& overlay) {
  if (first_) return KeyResult::Nothing;
  if (overlay.InterstitialShowing() || shown.interstitial) {
    if (key != GameKey::PressFocused || !overlay.InterstitialShowing() || !shown.interstitial)
      return KeyResult::Nothing;
    overlay.CloseInterstitial();
    return KeyResult::Redraw;
  }
  Vec2 direction;  // on screen: y down
  switch (key) {
    case GameKey::SwipeLeft:
      direction = {-1.0f, 0.0f};
      break;
    case GameKey::SwipeRight:
      direction = {1.0f, 0.0f};
      break;
    case GameKey::SwipeUp:
      direction = {0.0f, -1.0f};
      break;
    case GameKey::SwipeDown:
      direction = {0.0f, 1.0f};
      break;
    case GameKey::Undo:
    case GameKey::Sound:
      if (Ref<Button> button = ButtonForKey(shown, key == GameKey::Undo ? ButtonKey::Undo : ButtonKey::Sound)) {
        touches_.Press(button);
      }
      return KeyResult::Nothing;
    case GameKey::ReadBoard:
      return KeyResult::ReadBoard;
    case GameKey::FocusNext:
    case GameKey::FocusPrevious:
      focus_.Step(shown, key == GameKey::FocusNext ? 1 : -1);
      return KeyResult::Redraw;
    case GameKey::PressFocused: {
      const Ref<Button> focused = focus_.Focused();
      const std::vector<ShownButton> buttons = ShownButtons(shown);
      for (const ShownButton& button : buttons) {
        if (button.button == focused) touches_.Press(focused);
      }
      return KeyResult::Nothing;
    }
  }
  if (!shown.swipeStart) return KeyResult::Nothing;
  const Vec2 from = *shown.swipeStart;
  const Vec2 to = from + direction * shown.swipeLength;
  touches_.Swipe(EnginePosition(from, shown), ButtonAt(shown, from), EnginePosition(to, shown), ButtonAt(shown, to));
  return KeyResult::Nothing;
}

bool TouchRouter::FocusAt(int index, const DrawFrame& shown) {
  const std::vector<ShownButton> buttons = ShownButtons(shown);
  if (index < 0 || static_cast<size_t>(index) >= buttons.size()) return false;
  const ShownButton& button = buttons[static_cast<size_t>(index)];
  focus_.FocusOn(button.button, button.rect);
  return true;
}

bool TouchRouter::PressAt(int index, const DrawFrame& shown, AdOverlay& overlay) {
  if (first_) return false;
  if (overlay.InterstitialShowing()) {
    if (index != 0 || !shown.interstitial) return false;
    overlay.CloseInterstitial();
    return true;
  }
  if (FocusAt(index, shown)) Key(GameKey::PressFocused, shown, overlay);
  return false;
}

void TouchRouter::Cancel() {
  touches_.Cancel();
  first_.reset();
  others_.clear();
  touches_.SetOtherFingers(0);
  closeArmed_ = false;
}

}  // namespace twofold
