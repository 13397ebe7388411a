#pragma once

#include <SDL.h>

namespace twofold {

// The game's icon, built into the program (rendered from data/icons/twofold.svg at build time), so
// the window carries it wherever the game was started from.
void SetWindowIcon(SDL_Window* window);

// The icon's pixels: kWindowIconSide x kWindowIconSide, RGBA, 8 bits each, rows top to bottom.
extern const int kWindowIconSide;
extern const unsigned char kWindowIconPixels[];

}  // namespace twofold
