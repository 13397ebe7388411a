#pragma once

#include <SDL.h>

#include <utility>

#include "engine/draw/ad_overlay.h"
#include "engine/draw/draw_frame.h"
#include "engine/draw/touch_router.h"

namespace twofold {

// Sorts SDL's events into what the frame loop needs: fingers (the mouse arrives as a finger too)
// and Escape go to the touch router, focus loss cancels the touch, and the router keeps redraw
// requests and quitting.
class EventRouter {
 public:
  void Handle(const SDL_Event& event, const DrawFrame& shown, AdOverlay& overlay);
  TouchRouter& Router() { return touch_; }
  TouchTracker& Touches() { return touch_.Touches(); }
  const TouchTracker& Touches() const { return touch_.Touches(); }
  bool QuitRequested() const { return quit_; }
  // Set by window events that need the picture drawn again; cleared by the caller.
  bool TakeRedraw() { return std::exchange(redraw_, false); }
  bool RedrawPending() const { return redraw_; }

 private:
  void Finger(const SDL_TouchFingerEvent& finger, Uint32 type, const DrawFrame& shown, AdOverlay& overlay);
  void Window(const SDL_WindowEvent& window);

  TouchRouter touch_;
  bool quit_ = false;
  bool redraw_ = true;
};

}  // namespace twofold
