// The floor for the desktop figures: the least a program can do to show the game's window. It
// opens the same window (size, flags and hints) with the same renderer choice as the game (SDL's
// software renderer instead of a GL driver that rasterises on the CPU, by the game's own test),
// loads the same font, draws one rectangle and one line of text, presents once and quits. Where GL
// turns out to run on the CPU only after it started, the game also starts its video over so that
// GL's threads go; the floor does not, as it quits at once.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>

#include "backends/sdl/cpu_gl.h"

namespace {

// The game's choice: SDL's software renderer where GL could only rasterise on the CPU, decided
// from the display where it can be, else from the GL renderer made.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
  const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  SDL_Renderer* renderer = nullptr;
  if (chosen || !twofold::DisplayOffersOnlyCpuGl(window)) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer != nullptr && !chosen && twofold::RasterisesOnTheCpu(renderer)) {
      SDL_DestroyRenderer(renderer);
      renderer = nullptr;
    }
  }
  if (renderer == nullptr) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  return renderer;
}

}  // namespace

int main(int, char**) {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "floor_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Twofold", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? CreateRenderer(window) : nullptr;
  TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 34);
  if (renderer == nullptr || font == nullptr) {
    std::fprintf(stderr, "floor_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 241, 239, 232, 255);
  SDL_RenderClear(renderer);
  SDL_SetRenderDrawColor(renderer, 96, 122, 128, 255);
  const SDL_Rect rect{110, 300, 320, 84};
  SDL_RenderFillRect(renderer, &rect);
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, "Twofold", SDL_Color{250, 250, 246, 255});
  SDL_Texture* text = SDL_CreateTextureFromSurface(renderer, surface);
  const SDL_Rect place{270 - surface->w / 2, 342 - surface->h / 2, surface->w, surface->h};
  SDL_RenderCopy(renderer, text, nullptr, &place);
  SDL_RenderPresent(renderer);

  SDL_DestroyTexture(text);
  SDL_FreeSurface(surface);
  TTF_CloseFont(font);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
