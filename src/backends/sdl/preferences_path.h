#pragma once

#include <optional>
#include <string>

namespace twofold {

inline constexpr const char* kPreferencesFileName = "preferences.sqlite";

// The preferences file in the player's data folder for Twofold (made when missing), or empty with
// `problem` set when the platform has no such folder or it cannot be made.
std::optional<std::string> DesktopPreferencesFile(std::string* problem);

}  // namespace twofold
