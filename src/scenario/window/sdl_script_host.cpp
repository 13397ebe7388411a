/*
 * Feeds a script's input to the desktop window by queueing SDL events. Touch, Press and
 * CloseInterstitial each find a point in output pixels on the frame now shown and divide it by the
 * output size, because SDL finger events carry positions as fractions of the window. The calls
 * only queue events, so a script has to run a frame for the game to see them.
 */
#include "scenario/window/sdl_script_host.h"

#include <SDL.h>

#include "engine/draw/canvas_mapping.h"

namespace twofold {

namespace {
// Touch device and finger of the script's touches; any values that no real device uses will do.
constexpr SDL_TouchID kScriptTouch = 0x5C21;
// One fixed pair of identifiers marks down, motion and up as the same finger; with differing ones
// they would not join into one gesture.
constexpr SDL_FingerID kScriptFinger = 1;
}  // namespace

// SDL_PushEvent copies the event, so a local one is enough.
void SdlScriptHost::PushFinger(Uint32 type, Vec2 windowFraction) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.timestamp = SDL_GetTicks();
  event.tfinger.touchId = kScriptTouch;
  event.tfinger.fingerId = kScriptFinger;
  event.tfinger.x = windowFraction.x;
  event.tfinger.y = windowFraction.y;
  event.tfinger.pressure = 1.0f;
  event.tfinger.windowID = SDL_GetWindowID(platform_->Window());
  SDL_PushEvent(&event);
}

void SdlScriptHost::Touch(TouchPhase phase, Vec2 point) {
  // Kept over the board wherever the window puts it: a swipe from the board's centre starts there
  // in every window. A scene without a board keeps the point to the middle.
  const CanvasLayout& layout = platform_->ShownFrame().layout;
  // The first root found with a WorldView decides the mapping; the search stops there. With none,
  // view stays null and the layout places the point by itself.
  const WorldView* view = nullptr;
  const Engine& engine = GetEngine();
  for (int i = 0; i < engine.RootCount() && view == nullptr; ++i) view = engine.Root(i)->Get<WorldView>();
  const Vec2 pixel =
      layout.ToPixels(view != nullptr ? FollowView(*view, layout, point) : layout.Place(point, Anchor::Middle));
  const Vec2 fraction{pixel.x / static_cast<float>(layout.OutputWidth()),
                      pixel.y / static_cast<float>(layout.OutputHeight())};
  switch (phase) {
    case TouchPhase::Began:
      PushFinger(SDL_FINGERDOWN, fraction);
      break;
    case TouchPhase::Moved:
      PushFinger(SDL_FINGERMOTION, fraction);
      break;
    case TouchPhase::Ended:
      PushFinger(SDL_FINGERUP, fraction);
      break;
    // SDL 2 has no event for a cancelled finger, so a window event stands for it and the point is
    // not used.
    case TouchPhase::Cancelled: {
      SDL_Event event{};
      event.type = SDL_WINDOWEVENT;
      event.window.windowID = SDL_GetWindowID(platform_->Window());
      event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
      SDL_PushEvent(&event);
      break;
    }
    case TouchPhase::Stationary:
      break;
  }
}

// The zeroed event leaves the repeat count at 0, so the key reads as a fresh press and not as
// auto-repeat.
void SdlScriptHost::Escape() {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.windowID = SDL_GetWindowID(platform_->Window());
  event.key.state = SDL_PRESSED;
  event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  event.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&event);
}

// Down and up are queued together, with no frame between them. Without a point to tap nothing is
// queued, so a false result leaves the input untouched.
bool SdlScriptHost::Press(std::string_view operation) {
  const std::optional<Vec2> point = platform_->TapPoint(operation);
  if (!point) return false;
  const DrawFrame& shown = platform_->ShownFrame();
  const Vec2 fraction{point->x / static_cast<float>(shown.outputWidth),
                      point->y / static_cast<float>(shown.outputHeight)};
  PushFinger(SDL_FINGERDOWN, fraction);
  PushFinger(SDL_FINGERUP, fraction);
  return true;
}

bool SdlScriptHost::CloseInterstitial() {
  const DrawFrame& shown = platform_->ShownFrame();
  if (!shown.interstitial) return false;
  const PixelRect close = shown.interstitialClose;
  // The centre of the close button: with x 500, w 40 and an output 1040 wide, (500 + 20) / 1040
  // gives 0.5.
  const Vec2 fraction{(close.x + close.w * 0.5f) / static_cast<float>(shown.outputWidth),
                      (close.y + close.h * 0.5f) / static_cast<float>(shown.outputHeight)};
  PushFinger(SDL_FINGERDOWN, fraction);
  PushFinger(SDL_FINGERUP, fraction);
  return true;
}

void SdlScriptHost::SetLogListener(std::function<void(std::string_view)> listener) {
  platform_->Log().SetListener(std::move(listener));
}

}  // namespace twofold
