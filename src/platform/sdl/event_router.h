#pragma once

#include <SDL.h>

#include <optional>
#include <set>
#include <utility>

#include "platform/draw/ad_overlay.h"
#include "platform/draw/draw_frame.h"
#include "platform/draw/touch_tracker.h"

namespace twofold {

// Sorts SDL's events into what the frame loop needs: the first finger's touch (the mouse arrives
// as a finger too), taps on buttons and on the interstitial's close button, Escape, cancelling on
// focus loss, redraw requests and quitting. Taps are judged against the frame on screen.
class EventRouter {
 public:
  void Handle(const SDL_Event& event, const DrawFrame& shown, AdOverlay& overlay);
  // The interstitial came up: a touch in progress ends without reaching the game.
  void InterstitialOpened() { CancelTouch(); }

  TouchTracker& Touches() { return touches_; }
  const TouchTracker& Touches() const { return touches_; }
  bool QuitRequested() const { return quit_; }
  // Set by window events that need the picture drawn again; cleared by the caller.
  bool TakeRedraw() { return std::exchange(redraw_, false); }
  bool RedrawPending() const { return redraw_; }

 private:
  using FingerKey = std::pair<SDL_TouchID, SDL_FingerID>;
  void Finger(const SDL_TouchFingerEvent& finger, Uint32 type, const DrawFrame& shown, AdOverlay& overlay);
  void Window(const SDL_WindowEvent& window);
  void CancelTouch();

  TouchTracker touches_;
  std::optional<FingerKey> first_;
  std::set<FingerKey> others_;
  bool closeArmed_ = false;
  bool quit_ = false;
  bool redraw_ = true;
};

}  // namespace twofold
