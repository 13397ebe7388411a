#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace twofold {

// What the command line asks for. Add a field and a row to the flag table in command_line.cpp for
// a new flag.
struct WindowSize {
  int width = 0;
  int height = 0;
};

struct CommandLineOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::string scriptPath;
  std::optional<std::string> prefsPath;
  std::optional<uint64_t> seed;
  // The window (not with --headless).
  std::optional<WindowSize> window;
  std::optional<int64_t> frames;
  std::optional<std::string> screenshotPath;
  bool offline = false;
  // The game's development log lines on stdout in a window (a script prints them anyway).
  bool verbose = false;
  // The ad network's identifiers; the game's defaults when not given.
  std::optional<std::string> adAppId;
  std::optional<std::string> adBannerUnit;
  std::optional<std::string> adInterstitialUnit;
  // Start from the run kept in this file; keep the run in this file at every settled point.
  std::optional<std::string> restorePath;
  std::optional<std::string> saveRunPath;
};

struct CommandLineParse {
  std::optional<CommandLineOptions> options;  // empty when the line is malformed
  std::string error;
};

CommandLineParse ParseCommandLine(int argc, const char* const argv[]);
std::string UsageText();

}  // namespace twofold
