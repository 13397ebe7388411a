#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ads/ad_manager.h"
#include "command_line.h"
#include "engine/engine.h"
#include "scenario/script.h"

namespace twofold {

// What the headless and the windowed runs share: reading and checking a script, printing, and
// the ad settings of the command line.

// Reads the script at `path` and parses it against a scratch engine that knows the game's scenes
// and templates, so a bad line stops the run before the real store is opened. Empty after one
// message on stderr when the file cannot be read or a line is wrong.
std::optional<Script> LoadScript(const std::string& path, const CommandTable& commands);
void PrintLine(std::string_view line);
// Runs `script` on `host`, its prints and the game's log lines on stdout; the exit status of the
// run, after the failure's message on stderr.
int RunScriptOn(ScriptHost& host, const Script& script);
AdSettings AdSettingsFrom(const CommandLineOptions& options);

// Starts the run of a game whose assets are registered: from the run kept in the --restore file
// (after one message on stderr, at the menu, when it cannot be used), otherwise at the first scene.
void StartRun(Engine& engine, const CommandLineOptions& options);
// With --save-run, writes the run's snapshot to its file after every frame that reached a settled
// point, replacing the file whole; a write that fails is said once on stderr and tried again at
// the next settled point.
void KeepRunIfAsked(Engine& engine, const CommandLineOptions& options);

}  // namespace twofold
