/*
 * Routes SDL events: the first finger down is followed until it lifts, further ones are only
 * counted, and key and window events become Escape, redraw or quit flags. While an interstitial
 * shows, the first finger can only work its close button, which takes a press and a release both
 * inside it. Buttons are looked up in pixels with y down, as drawn, while the tracker gets y up.
 */
#include "platform/sdl/event_router.h"

#include "platform/draw/hit_test.h"

namespace twofold {

void EventRouter::Handle(const SDL_Event& event, const DrawFrame& shown, AdOverlay& overlay) {
  switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      Finger(event.tfinger, event.type, shown, overlay);
      break;
    case SDL_KEYDOWN:
      // A held key repeats. Without this, one long press could close the interstitial and then
      // send Escape to the game as well.
      if (event.key.repeat != 0) break;
      if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
        // Back closes an interstitial, as on a phone, and goes no further.
        if (overlay.InterstitialShowing()) {
          overlay.CloseInterstitial();
          redraw_ = true;
        } else {
          touches_.EscapeDown();
        }
      }
      break;
    case SDL_WINDOWEVENT:
      Window(event.window);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      CancelTouch();
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      redraw_ = true;
      break;
    case SDL_QUIT:
      quit_ = true;
      break;
    default:
      break;
  }
}

void EventRouter::Finger(const SDL_TouchFingerEvent& finger, Uint32 type, const DrawFrame& shown, AdOverlay& overlay) {
  const FingerKey key{finger.touchId, finger.fingerId};
  const float width = static_cast<float>(shown.outputWidth);
  const float height = static_cast<float>(shown.outputHeight);
  // SDL gives finger positions as fractions of the window; the renderer draws in output pixels.
  const Vec2 pixel{finger.x * width, finger.y * height};
  // With an output 960 pixels high, a touch a quarter of the way down has pixel y 240 and engine y
  // 720.
  const Vec2 engine{pixel.x, height - pixel.y};

  if (type == SDL_FINGERDOWN) {
    if (first_) {
      others_.insert(key);
      touches_.SetOtherFingers(static_cast<int>(others_.size()));
      return;
    }
    first_ = key;
    if (overlay.InterstitialShowing()) {
      // The overlay can be up while the frame on screen was still drawn without it; then there is
      // no close button to arm.
      closeArmed_ = shown.interstitial && shown.interstitialClose.Contains(pixel);
      return;
    }
    touches_.Down(engine, ButtonAt(shown, pixel));
    return;
  }
  if (!first_ || *first_ != key) {
    // The release of a finger that CancelTouch has forgotten erases nothing, so the count stays
    // right.
    if (type == SDL_FINGERUP && others_.erase(key) != 0) touches_.SetOtherFingers(static_cast<int>(others_.size()));
    return;
  }
  if (type == SDL_FINGERMOTION) {
    if (!overlay.InterstitialShowing()) touches_.Move(engine);
    return;
  }
  first_.reset();
  if (overlay.InterstitialShowing()) {
    if (closeArmed_ && shown.interstitial && shown.interstitialClose.Contains(pixel)) {
      overlay.CloseInterstitial();
      redraw_ = true;
    }
    closeArmed_ = false;
    return;
  }
  // If the touch began under an interstitial that the back key has since closed, the tracker never
  // saw it go down and ignores this.
  touches_.Up(engine, ButtonAt(shown, pixel));
}

void EventRouter::Window(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
      CancelTouch();
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      redraw_ = true;
      break;
    case SDL_WINDOWEVENT_CLOSE:
      quit_ = true;
      break;
    default:
      break;
  }
}

void EventRouter::CancelTouch() {
  touches_.Cancel();
  // With the key forgotten, later motion and release of a finger still held are ignored until it
  // goes down again.
  first_.reset();
  others_.clear();
  touches_.SetOtherFingers(0);
  closeArmed_ = false;
}

}  // namespace twofold
