#pragma once

#include <SDL.h>

#include <string>

namespace twofold {

// Writes what the renderer has drawn since its last present as a PNG. Call it before presenting:
// after a present the back buffer's contents are undefined. False with `problem` set on failure.
bool SaveScreenshotPng(SDL_Renderer* renderer, const std::string& path, std::string* problem);

}  // namespace twofold
