/*
 * Plays a scenario script without a window and returns the exit status. The commands are collected
 * and the script parsed first; only then is the store opened, the platform built on it and the
 * game registered and started, after which the script drives it through HeadlessHost.
 */
#include "headless_run.h"

#include <cstdio>
#include <memory>
#include <string>

#include "assets/game_assets.h"
#include "backends/headless/headless_platform.h"
#include "engine/memory_store.h"
#include "open_store.h"
#include "run_common.h"
#include "scenario/board_commands.h"
#include "scenario/headless_host.h"
#include "scenario/menu_commands.h"
#include "scenario/run_commands.h"
#include "scenario/script.h"

namespace twofold {

int RunHeadlessScript(const CommandLineOptions& options) {
  CommandTable commands;
  AddBoardCommands(commands);
  MenuScript menu;
  menu.AddCommands(commands);
  SnapshotScript run;
  run.AddCommands(commands);
  std::optional<Script> script = LoadScript(options.scriptPath, commands);
  if (!script) return 2;

  std::unique_ptr<Preferences> prefs;
  if (options.prefsPath) {
    prefs = OpenStore(*options.prefsPath);
  } else {
    // Without --prefs the scores live in memory and are gone when the run ends.
    prefs = std::make_unique<MemoryPreferences>();
  }
  HeadlessPlatform platform(*prefs, options.seed);
  // RunDesktop has no counterpart to this call: there the menu commands stay unattached.
  menu.Attach(platform, options.offline);
  RegisterGameAssets(platform.GetEngine(), AdSettingsFrom(options));
  KeepRunIfAsked(platform.GetEngine(), options);
  StartRun(platform.GetEngine(), options);

  HeadlessHost host(platform);
  return RunScriptOn(host, *script);
}

}  // namespace twofold
