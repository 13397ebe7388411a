/*
 * Sorts SDL events into touch input, a quit flag and a redraw flag. Fingers are passed on with the
 * frame on screen and the ad overlay. The flags outlast the event that set them: the frame loop
 * drains the queue first and then takes the redraw, so several exposes in one frame ask for one
 * redraw.
 */
#include "backends/sdl/event_router.h"

namespace twofold {

void EventRouter::Handle(const SDL_Event& event, const DrawFrame& shown, AdOverlay& overlay) {
  switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      Finger(event.tfinger, event.type, shown, overlay);
      break;
    case SDL_KEYDOWN:
      // A held key keeps sending key-downs; only the first counts, so one long press closes at
      // most one interstitial.
      if (event.key.repeat != 0) break;
      if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
        // Back closes an interstitial, as on a phone, and goes no further.
        if (touch_.Back(overlay)) redraw_ = true;
      }
      break;
    case SDL_WINDOWEVENT:
      Window(event.window);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      touch_.Cancel();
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

// Both ids form the key, since a finger id is unique only within its touch device. At x 0.25 on a
// frame 1080 pixels wide, the touch lands on pixel 270.
void EventRouter::Finger(const SDL_TouchFingerEvent& finger, Uint32 type, const DrawFrame& shown, AdOverlay& overlay) {
  const FingerId id{finger.touchId, finger.fingerId};
  // SDL gives finger positions as fractions of the window; the renderer draws in output pixels.
  const Vec2 pixel{finger.x * static_cast<float>(shown.outputWidth), finger.y * static_cast<float>(shown.outputHeight)};
  if (type == SDL_FINGERDOWN) {
    touch_.Down(id, pixel, shown, overlay);
  } else if (type == SDL_FINGERMOTION) {
    touch_.Move(id, pixel, shown, overlay);
  } else if (touch_.Up(id, pixel, shown, overlay)) {
    redraw_ = true;
  }
}

void EventRouter::Window(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
      // The finger-up may never reach a window that lost focus, so touches in progress end here.
      touch_.Cancel();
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

}  // namespace twofold
