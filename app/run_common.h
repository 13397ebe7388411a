#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ads/ad_manager.h"
#include "command_line.h"
#include "scenario/script.h"

namespace twofold {

// What the headless and the windowed runs share: reading and checking a script, printing, and
// the ad settings of the command line.
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error);
// Parses against a scratch engine that knows the game's scenes and templates, so a bad line stops
// the run before the real store is opened.
std::optional<Script> ParseAgainstGame(const std::string& path, const std::string& text, const CommandTable& commands,
                                       ScriptError& error);
void PrintLine(std::string_view line);
AdSettings AdSettingsFrom(const CommandLineOptions& options);

}  // namespace twofold
