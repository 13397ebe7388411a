/*
 * Splits finger events between the game's touch tracker and an interstitial's close button. While
 * an interstitial shows, Move and Up no longer reach the tracker, so Cancel has to be called when
 * one comes up to end a touch already under way.
 */
#include "engine/draw/touch_router.h"

#include "engine/draw/hit_test.h"

namespace twofold {
namespace {

Vec2 EnginePosition(Vec2 pixel, const DrawFrame& shown) { return shown.layout.TouchPosition(pixel); }

}  // namespace

void TouchRouter::Down(FingerId id, Vec2 pixel, const DrawFrame& shown, const AdOverlay& overlay) {
  if (first_) {
    // With the first finger and nine others down the cap of ten is reached. An eleventh is not
    // recorded, so its Up finds nothing to erase.
    if (static_cast<int>(others_.size()) + 1 >= kMostFingers) return;
    others_.insert(id);
    touches_.SetOtherFingers(static_cast<int>(others_.size()));
    return;
  }
  first_ = id;
  if (overlay.InterstitialShowing()) {
    // Armed only by a press that starts on the close button; a finger that slides onto it, or was
    // down before the interstitial came, closes nothing.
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
    // The release is used up here either way, so the game never sees it.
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

void TouchRouter::Cancel() {
  touches_.Cancel();
  first_.reset();
  others_.clear();
  touches_.SetOtherFingers(0);
  closeArmed_ = false;
}

}  // namespace twofold
