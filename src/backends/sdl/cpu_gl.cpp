#include "backends/sdl/cpu_gl.h"

#include <SDL_syswm.h>

#include <cstring>

// No C++ library calls here: the floor program of the figures builds this file too and stays
// without that library.

namespace twofold {

bool RasterisesOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto* name = reinterpret_cast<const char*>(getString ? getString(kGlRenderer) : nullptr);
  if (name == nullptr) return false;
  return std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr ||
         std::strstr(name, "swrast") != nullptr;
}

bool DisplayOffersOnlyCpuGl(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
  // SDL has loaded Xlib already; the game does not link it, so a start does not pay for that.
  void* xlib = SDL_LoadObject("libX11.so.6");
  if (xlib == nullptr) return false;
  auto queryExtension = reinterpret_cast<decltype(&XQueryExtension)>(SDL_LoadFunction(xlib, "XQueryExtension"));
  bool direct = false;
  constexpr const char* kDirectRendering[] = {"DRI3", "DRI2", "NV-GLX"};
  for (const char* name : kDirectRendering) {
    int opcode = 0;
    int event = 0;
    int error = 0;
    direct = direct || queryExtension == nullptr ||
             queryExtension(info.info.x11.display, name, &opcode, &event, &error) != 0;
  }
  SDL_UnloadObject(xlib);
  return !direct;
}

}  // namespace twofold
