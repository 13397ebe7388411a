/*
 * Appends the preferences file name to the folder SDL gives, whose path ends in a separator, or
 * reports SDL's error.
 */
#include "platform/sdl/preferences_path.h"

#include <SDL.h>

namespace twofold {

std::optional<std::string> DesktopPreferencesFile(std::string* problem) {
  char* folder = SDL_GetPrefPath("Twofold", "Twofold");
  if (folder == nullptr) {
    *problem = SDL_GetError();
    return std::nullopt;
  }
  std::string path = std::string(folder) + kPreferencesFileName;
  SDL_free(folder);
  return path;
}

}  // namespace twofold
