#include "backends/sdl/window_icon.h"

namespace twofold {

void SetWindowIcon(SDL_Window* window) {
  // SDL copies the pixels; the surface only lends them.
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(kWindowIconPixels), kWindowIconSide,
                                         kWindowIconSide, 32, kWindowIconSide * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace twofold
