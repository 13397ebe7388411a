/*
 * Two checks for OpenGL that would run on the CPU: one reads the driver's name through an existing
 * renderer, the other needs only a window and asks the X server for direct-rendering extensions.
 * Both answer false when they cannot tell.
 */
#include "platform/sdl/cpu_gl.h"

#include <SDL_syswm.h>

#include <cstring>
#include <string>

namespace twofold {

bool RasterisesOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  // Comparing six characters also accepts SDL's opengles and opengles2 renderers.
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (name == nullptr) return false;
  const std::string text(reinterpret_cast<const char*>(name));
  return text.find("llvmpipe") != std::string::npos || text.find("softpipe") != std::string::npos ||
         text.find("swrast") != std::string::npos;
}

bool DisplayOffersOnlyCpuGl(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads this version to learn which layout of the struct the caller was built with, so it
  // must be set before the query.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
  // SDL has loaded Xlib already; the game does not link it, so a start does not pay for that.
  void* xlib = SDL_LoadObject("libX11.so.6");
  if (xlib == nullptr) return false;
  auto queryExtension = reinterpret_cast<decltype(&XQueryExtension)>(SDL_LoadFunction(xlib, "XQueryExtension"));
  bool direct = false;
  for (const char* name : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0;
    int event = 0;
    int error = 0;
    // One extension is enough to count as direct. A missing XQueryExtension counts too, so the
    // answer is then false.
    direct = direct || queryExtension == nullptr ||
             queryExtension(info.info.x11.display, name, &opcode, &event, &error) != 0;
  }
  SDL_UnloadObject(xlib);
  return !direct;
}

}  // namespace twofold
