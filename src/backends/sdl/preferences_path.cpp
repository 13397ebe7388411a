#include "backends/sdl/preferences_path.h"

#include <SDL.h>
#include <stdlib.h>

namespace twofold {

namespace {

// The XDG rule: a data home that is empty or not an absolute path counts as unset, which means
// ~/.local/share. SDL would take it as it is and build the folder from "/" (or from the working
// directory), losing every best kept in the right place.
void ForgetUnusableDataHome() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && dataHome[0] != '/') unsetenv("XDG_DATA_HOME");
}

}  // namespace

std::optional<std::string> DesktopPreferencesFile(std::string* problem) {
  ForgetUnusableDataHome();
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
