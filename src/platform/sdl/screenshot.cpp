#include "platform/sdl/screenshot.h"

#include <SDL_image.h>

namespace twofold {

bool SaveScreenshotPng(SDL_Renderer* renderer, const std::string& path, std::string* problem) {
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) {
    *problem = SDL_GetError();
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
  if (surface == nullptr) {
    *problem = SDL_GetError();
    return false;
  }
  bool saved = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels, surface->pitch) == 0;
  if (!saved) {
    *problem = SDL_GetError();
  } else if (IMG_SavePNG(surface, path.c_str()) != 0) {
    *problem = IMG_GetError();
    saved = false;
  }
  SDL_FreeSurface(surface);
  return saved;
}

}  // namespace twofold
