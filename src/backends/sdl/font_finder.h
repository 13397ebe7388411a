#pragma once

#include <optional>
#include <span>
#include <string>

namespace twofold {

// The bold sans-serif face of the game's text: Debian's DejaVu Sans Bold at its usual path first,
// then fontconfig, then the copy an installed game carries. Empty when none is found.
std::optional<std::string> FindBoldSansFont();

// The font an installed game carries, for a program in `programDir` (ending in a slash), when it
// is there to read.
std::optional<std::string> InstalledFont(const std::string& programDir);

// The first of `paths` that is a readable file, else the first of `families` that fontconfig
// matches in bold. Fontconfig always answers with its nearest face, so an answer counts only when
// its file exists, its family is the one asked and it is at least semi-bold.
std::optional<std::string> FindFont(std::span<const std::string> paths, std::span<const std::string> families);

// One sentence for the player when no font is found, naming the package to install.
std::string MissingFontMessage();

}  // namespace twofold
