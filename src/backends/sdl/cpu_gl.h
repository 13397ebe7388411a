#pragma once

#include <SDL.h>

namespace twofold {

// A GL driver that rasterises on the CPU (Mesa's llvmpipe, softpipe or swrast, as on a machine
// without a GPU or under Xvfb) costs several times the CPU of SDL's own software renderer for this
// picture of flat rectangles and text, and starts a thread per core.

// The renderer draws through such a driver.
bool RasterisesOnTheCpu(SDL_Renderer* renderer);

// The window's X server offers no direct rendering (no DRI3, DRI2 or NVIDIA GLX: Xvfb, Xvnc, a
// remote display), so GL there could only rasterise on the CPU: known without starting GL. False
// when unsure, and off X11.
bool DisplayOffersOnlyCpuGl(SDL_Window* window);

}  // namespace twofold
