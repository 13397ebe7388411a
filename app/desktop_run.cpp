/*
 * Plays the game in a window. A script, if there is one, is parsed before the preferences are
 * opened, so a bad script ends the run early. The platform is then opened on those preferences,
 * given its assets, its snapshot listener and its first scene, and driven by one of three things:
 * the script, a fixed number of frames, or the open-ended loop. The two script commands defined
 * here reach the window by casting the script's host to SdlScriptHost.
 */
#include "desktop_run.h"

#include <cstdio>
#include <memory>
#include <string>

#include "assets/game_assets.h"
#include "backends/sdl/desktop_platform.h"
#include "backends/sdl/preferences_path.h"
#include "backends/sqlite_store/open_preferences.h"
#include "run_common.h"
#include "scenario/board_commands.h"
#include "scenario/menu_commands.h"
#include "scenario/run_commands.h"
#include "scenario/window/sdl_script_host.h"

namespace twofold {

namespace {

// `screenshot FILE`: a PNG of the frame just drawn. Only a windowed run has pixels to write.
ScriptAction Screenshot(const ScriptArgs& args, const ScriptEnvironment&, std::string& error) {
  // The arguments are checked while the script is parsed; the returned action does its work later,
  // when the script reaches the command.
  if (args.size() != 1) {
    error = "expected screenshot FILE";
    return {};
  }
  // The path is copied into the action, which outlives args.
  return [path = std::string(args[0])](ScriptContext& context) {
    auto* host = dynamic_cast<SdlScriptHost*>(&context.host);
    if (host == nullptr) return StepResult::Fail("screenshot: only a run in a window has a picture to write");
    std::string problem;
    if (!host->Screenshot(path, &problem)) return StepResult::Fail("screenshot: " + path + ": " + problem);
    return StepResult::Continue();
  };
}

// `close-ad`: taps the close button of the interstitial on screen, as a player would.
ScriptAction CloseAd(const ScriptArgs& args, const ScriptEnvironment&, std::string& error) {
  if (!args.empty()) {
    error = "expected close-ad";
    return {};
  }
  return [](ScriptContext& context) {
    auto* host = dynamic_cast<SdlScriptHost*>(&context.host);
    if (host == nullptr) return StepResult::Fail("close-ad: only a run in a window shows ads");
    if (!host->CloseInterstitial()) return StepResult::Fail("close-ad: no interstitial is on screen");
    return StepResult::Continue();
  };
}

// An explicit --prefs path wins, then the player's data folder. If there is no such folder the run
// still goes on, after a message, with an empty path.
std::unique_ptr<Preferences> OpenDesktopPreferences(const CommandLineOptions& options) {
  if (options.prefsPath) return OpenPreferences(*options.prefsPath);
  std::string problem;
  std::optional<std::string> path = DesktopPreferencesFile(&problem);
  if (!path) {
    std::fprintf(stderr, "twofold: there is no folder for saved data (%s); best scores are not kept this run\n",
                 problem.c_str());
    return OpenPreferences("");
  }
  return OpenPreferences(*path);
}

}  // namespace

int RunDesktop(const CommandLineOptions& options) {
  // Declared ahead of script and outside the block below, so they outlive the parsed commands,
  // which may refer back to them.
  MenuScript menu;
  SnapshotScript run;
  std::optional<Script> script;
  if (!options.scriptPath.empty()) {
    CommandTable commands;
    AddBoardCommands(commands);
    // `status` works in a window too; `trace` and `ads` need the headless recordings and say so.
    menu.AddCommands(commands);
    run.AddCommands(commands);
    commands.Add("screenshot", Screenshot);
    commands.Add("close-ad", CloseAd);
    script = LoadScript(options.scriptPath, commands);
    if (!script) return 2;
  }

  std::unique_ptr<Preferences> prefs = OpenDesktopPreferences(options);
  DesktopOptions desktop;
  // Without --window the default in DesktopOptions stands.
  if (options.window) desktop.window = WindowOptions{options.window->width, options.window->height, true};
  desktop.ads.offline = options.offline;
  desktop.seed = options.seed;
  desktop.scripted = script.has_value();
  std::string problem;
  // The platform is given the preferences by reference, so prefs is declared first and destroyed
  // last.
  std::unique_ptr<DesktopPlatform> platform = DesktopPlatform::Open(*prefs, desktop, &problem);
  if (!platform) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  // The log lines are the developers'; a player's terminal stays clean unless asked.
  if (!options.verbose) platform->Log().SetListener([](std::string_view) {});
  // The order matters: StartRun loads scenes by name, so they must be registered, and the listener
  // is in place before the first settled point can come.
  RegisterGameAssets(platform->GetEngine(), AdSettingsFrom(options));
  KeepRunIfAsked(platform->GetEngine(), options);
  StartRun(platform->GetEngine(), options);

  if (script) {
    // RunScriptOn sets its own log listener, so a script's log lines are printed even without
    // --verbose.
    SdlScriptHost host(*platform);
    return RunScriptOn(host, *script);
  }
  if (options.frames) {
    // The cast loses nothing, because SetFrames caps the count at 100000000. An empty path stands
    // for no screenshot; SetText never stores an empty one.
    if (!platform->RunFrames(static_cast<int>(*options.frames), options.screenshotPath.value_or(""), &problem)) {
      std::fprintf(stderr, "twofold: the screenshot %s could not be written: %s\n",
                   options.screenshotPath.value_or("").c_str(), problem.c_str());
      return 1;
    }
    return 0;
  }
  platform->Run();
  return 0;
}

}  // namespace twofold
