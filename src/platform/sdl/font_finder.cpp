/*
 * Finds a bold sans-serif font file by trying a fixed path, then asking fontconfig for families in
 * order of preference, and last looking relative to the program's own directory. Each step runs
 * only when the ones before it found nothing, so a readable fixed path avoids loading fontconfig's
 * configuration. A path is returned only after a check that it can be read.
 */
#include "platform/sdl/font_finder.h"

#include <SDL.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>
#include <unistd.h>

namespace twofold {

namespace {

bool Readable(const std::string& path) { return !path.empty() && access(path.c_str(), R_OK) == 0; }

// A font can carry several family names, so the index runs until fontconfig has no more; case is
// ignored.
bool HasFamily(FcPattern* pattern, const std::string& family) {
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    if (strcasecmp(reinterpret_cast<const char*>(value), family.c_str()) == 0) return true;
  }
  return false;
}

std::optional<std::string> MatchBold(FcConfig* config, const std::string& family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // FcFontMatch expects both substitutions to have been made on the pattern first.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;

  std::optional<std::string> found;
  FcChar8* file = nullptr;
  int weight = 0;
  // fontconfig offers its closest font even when the family is not installed, so the family and
  // weight of the match are checked again here. Demibold is accepted as bold enough.
  if (result == FcResultMatch && HasFamily(match, family) &&
      FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch && weight >= FC_WEIGHT_DEMIBOLD &&
      FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    // The file name belongs to the match, so it is copied before the pattern is destroyed.
    std::string path(reinterpret_cast<const char*>(file));
    if (Readable(path)) found = std::move(path);
  }
  FcPatternDestroy(match);
  return found;
}

}  // namespace

std::optional<std::string> FindFont(std::span<const std::string> paths, std::span<const std::string> families) {
  for (const std::string& path : paths) {
    if (Readable(path)) return path;
  }
  if (families.empty()) return std::nullopt;
  // Loading the configuration is costly, so one serves all the families and is released after the
  // loop.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return std::nullopt;
  std::optional<std::string> found;
  for (const std::string& family : families) {
    found = MatchBold(config, family);
    if (found) break;
  }
  FcConfigDestroy(config);
  return found;
}

std::optional<std::string> InstalledFont(const std::string& programDir) {
  // The two parts are joined as they stand; the directory SDL_GetBasePath gives ends with a path
  // separator.
  std::string path = programDir + TWOFOLD_INSTALLED_FONT;
  if (!Readable(path)) return std::nullopt;
  return path;
}

std::optional<std::string> FindBoldSansFont() {
  static const std::string kPaths[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
  static const std::string kFamilies[] = {"DejaVu Sans", "Noto Sans", "Liberation Sans", "FreeSans", "Open Sans"};
  if (std::optional<std::string> found = FindFont(kPaths, kFamilies)) return found;
  char* programDir = SDL_GetBasePath();
  if (programDir == nullptr) return std::nullopt;
  std::optional<std::string> installed = InstalledFont(programDir);
  // SDL allocated this string, and InstalledFont has already made its own copy.
  SDL_free(programDir);
  return installed;
}

std::string MissingFontMessage() {
  return "twofold: no bold sans-serif font was found; install the package fonts-dejavu-core "
         "(sudo apt-get install fonts-dejavu-core) and start the game again";
}

}  // namespace twofold
