/*
 * Looks for a bold font file in three stages: fixed paths, then fontconfig, then a path built from
 * the program's own folder. FindBoldSansFont runs them in that order, with FindFont doing the
 * first two, and each stage tests its candidate with Readable before returning it. Fontconfig is
 * loaded at most once per process, and only after every fixed path has failed. Its configuration
 * lives for one FindFont call and is shared by the families tried in that call.
 */
#include "backends/sdl/font_finder.h"

#include <SDL.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>
#include <unistd.h>

#include <type_traits>

namespace twofold {

namespace {

constexpr const char* kFontconfigLibraryName = "libfontconfig.so.1";

// The few fontconfig calls the finder makes, looked up when fontconfig is first needed: the game's
// font is usually at its known path, and linking fontconfig would cost every start its loading.
// The library stays loaded until the process ends.
struct Fontconfig {
  // decltype takes the function types from fontconfig's header without using the functions
  // themselves, so these members create no link-time need for the library.
  decltype(&FcInitLoadConfigAndFonts) initLoadConfigAndFonts = nullptr;
  decltype(&FcConfigDestroy) configDestroy = nullptr;
  decltype(&FcPatternCreate) patternCreate = nullptr;
  decltype(&FcPatternDestroy) patternDestroy = nullptr;
  decltype(&FcPatternAddString) patternAddString = nullptr;
  decltype(&FcPatternAddInteger) patternAddInteger = nullptr;
  decltype(&FcPatternGetString) patternGetString = nullptr;
  decltype(&FcPatternGetInteger) patternGetInteger = nullptr;
  decltype(&FcConfigSubstitute) configSubstitute = nullptr;
  decltype(&FcDefaultSubstitute) defaultSubstitute = nullptr;
  decltype(&FcFontMatch) fontMatch = nullptr;

  // Null when the library or one of its functions is missing.
  static const Fontconfig* Get() {
    // The local static runs Load once, even when threads race to it. A failed load is remembered
    // too, so later calls get null without another attempt.
    static const std::optional<Fontconfig> loaded = Load();
    return loaded ? &*loaded : nullptr;
  }

 private:
  static std::optional<Fontconfig> Load() {
    void* library = SDL_LoadObject(kFontconfigLibraryName);
    if (library == nullptr) return std::nullopt;
    Fontconfig fc;
    bool complete = true;
    auto find = [&](auto& function, const char* name) {
      // `function` refers to one of the members, so decltype yields a reference; it has to be
      // stripped to get the pointer type for the cast.
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(SDL_LoadFunction(library, name));
      complete = complete && function != nullptr;
    };
    find(fc.initLoadConfigAndFonts, "FcInitLoadConfigAndFonts");
    find(fc.configDestroy, "FcConfigDestroy");
    find(fc.patternCreate, "FcPatternCreate");
    find(fc.patternDestroy, "FcPatternDestroy");
    find(fc.patternAddString, "FcPatternAddString");
    find(fc.patternAddInteger, "FcPatternAddInteger");
    find(fc.patternGetString, "FcPatternGetString");
    find(fc.patternGetInteger, "FcPatternGetInteger");
    find(fc.configSubstitute, "FcConfigSubstitute");
    find(fc.defaultSubstitute, "FcDefaultSubstitute");
    find(fc.fontMatch, "FcFontMatch");
    // A partly filled table is refused as a whole, so the callers can use each member without a
    // null test.
    if (!complete) return std::nullopt;
    return fc;
  }
};

bool Readable(const std::string& path) { return !path.empty() && access(path.c_str(), R_OK) == 0; }

// One face can carry several family names, for example in different languages, so all are
// compared, ignoring case. The strings belong to the pattern and are not freed here.
bool HasFamily(const Fontconfig& fc, FcPattern* pattern, const std::string& family) {
  FcChar8* value = nullptr;
  for (int i = 0; fc.patternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    if (strcasecmp(reinterpret_cast<const char*>(value), family.c_str()) == 0) return true;
  }
  return false;
}

std::optional<std::string> MatchBold(const Fontconfig& fc, FcConfig* config, const std::string& family) {
  FcPattern* pattern = fc.patternCreate();
  fc.patternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  fc.patternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
  fc.patternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // Fontconfig needs both substitutions before a match: the first applies the configuration's
  // rules to the request, the second fills in what is still unset. Without them FcFontMatch may
  // answer wrongly.
  fc.configSubstitute(config, pattern, FcMatchPattern);
  fc.defaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = fc.fontMatch(config, pattern, &result);
  // The match is a pattern of its own, so the request can go before the null test and is released
  // on both ways out.
  fc.patternDestroy(pattern);
  if (match == nullptr) return std::nullopt;

  std::optional<std::string> found;
  FcChar8* file = nullptr;
  int weight = 0;
  // Asking for a family that is not installed still yields some other face, which HasFamily turns
  // down. A medium face of the right family has weight 100, below the demi-bold 180, and is turned
  // down as well.
  if (result == FcResultMatch && HasFamily(fc, match, family) &&
      fc.patternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch && weight >= FC_WEIGHT_DEMIBOLD &&
      fc.patternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    // `file` points into the match, so the path is copied before the match is destroyed.
    std::string path(reinterpret_cast<const char*>(file));
    if (Readable(path)) found = std::move(path);
  }
  fc.patternDestroy(match);
  return found;
}

}  // namespace

std::optional<std::string> FindFont(std::span<const std::string> paths, std::span<const std::string> families) {
  for (const std::string& path : paths) {
    if (Readable(path)) return path;
  }
  // Without families there is nothing to ask fontconfig, so it is not loaded.
  if (families.empty()) return std::nullopt;
  const Fontconfig* fc = Fontconfig::Get();
  if (fc == nullptr) return std::nullopt;
  FcConfig* config = fc->initLoadConfigAndFonts();
  if (config == nullptr) return std::nullopt;
  std::optional<std::string> found;
  for (const std::string& family : families) {
    found = MatchBold(*fc, config, family);
    if (found) break;
  }
  fc->configDestroy(config);
  return found;
}

std::optional<std::string> InstalledFont(const std::string& programDir) {
  std::string path = programDir + TWOFOLD_INSTALLED_FONT;
  if (!Readable(path)) return std::nullopt;
  return path;
}

std::optional<std::string> FindBoldSansFont() {
  static const std::string kPaths[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
  // The order is the preference: FindFont stops at the first family that gives a usable file.
  static const std::string kFamilies[] = {"DejaVu Sans", "Noto Sans", "Liberation Sans", "FreeSans", "Open Sans"};
  if (std::optional<std::string> found = FindFont(kPaths, kFamilies)) return found;
  // SDL's base path ends in a separator, which InstalledFont relies on because it simply joins the
  // strings. The caller owns the returned string; the result holds its own copy of the path, so
  // this one can be freed before returning.
  char* programDir = SDL_GetBasePath();
  if (programDir == nullptr) return std::nullopt;
  std::optional<std::string> installed = InstalledFont(programDir);
  SDL_free(programDir);
  return installed;
}

std::string MissingFontMessage() {
  return "twofold: no bold sans-serif font was found; install the package fonts-dejavu-core "
         "(sudo apt-get install fonts-dejavu-core) and start the game again";
}

}  // namespace twofold
