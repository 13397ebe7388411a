#include "platform/sdl/screenshot.h"

#include <SDL_image.h>

namespace twofold {

namespace {

constexpr const char* kImageLibraryName = "libSDL2_image-2.0.so.0";

// SDL_image is loaded at the first screenshot, not when the game starts: a player's run never
// takes one, and the library brings the codecs of a dozen image formats with it.
decltype(&IMG_SavePNG) SavePngFunction(std::string* problem) {
  static void* library = nullptr;
  static decltype(&IMG_SavePNG) savePng = nullptr;
  if (savePng != nullptr) return savePng;
  if (library == nullptr) library = SDL_LoadObject(kImageLibraryName);
  if (library == nullptr) {
    *problem = SDL_GetError();
    return nullptr;
  }
  savePng = reinterpret_cast<decltype(&IMG_SavePNG)>(SDL_LoadFunction(library, "IMG_SavePNG"));
  if (savePng == nullptr) *problem = std::string(kImageLibraryName) + " has no IMG_SavePNG";
  return savePng;
}

}  // namespace

bool SaveScreenshotPng(SDL_Renderer* renderer, const std::string& path, std::string* problem) {
  const auto savePng = SavePngFunction(problem);
  if (savePng == nullptr) return false;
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
  } else if (savePng(surface, path.c_str()) != 0) {
    *problem = SDL_GetError();
    saved = false;
  }
  SDL_FreeSurface(surface);
  return saved;
}

}  // namespace twofold
