/*
 * Carries a run from its script and snapshot files to its exit status. A script is read under a
 * size cap and parsed against a throwaway game; a run starts from a snapshot file or at the first
 * scene, and may be saved again at each settled point. Script output goes to stdout and failures
 * to stderr. An unusable snapshot or a failed save does not end the run, while a bad script does.
 */
#include "run_common.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "assets/game_assets.h"
#include "backends/headless/headless_platform.h"
#include "backends/text_store/text_file.h"
#include "boardscene/saved_run.h"
#include "engine/memory_store.h"
#include "engine/run_snapshot.h"

namespace twofold {

namespace {

// Far above any real script (the longest is a few kilobytes), and small enough that reading
// /dev/zero or a wrong file stops at once instead of filling the memory.
constexpr size_t kLargestScript = 1024 * 1024;

// Reads at most `limit` bytes, and one more to tell a larger file; `error` says why it failed.
bool ReadSmallFile(const std::string& path, size_t limit, std::string& text, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  char buffer[4096];
  size_t count;
  // Appends to text, so callers pass an empty string. The size is tested before each read, and a
  // text exactly at the limit still gets one more block: with a limit of 1048576 it can grow to
  // 1052672 bytes. Being too long is not an error here; the caller compares the size.
  while (text.size() <= limit && (count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, count);
  }
  // fread returns 0 at the end of the file and on an error alike, so the stream must be asked, and
  // before fclose ends it.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    error = "read error";
    return false;
  }
  return true;
}

bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
  if (!ReadSmallFile(path, kLargestScript, text, error)) return false;
  if (text.size() > kLargestScript) {
    error = "it is larger than the limit of 1 MiB for a script";
    return false;
  }
  return true;
}

// The scratch game has the real assets but memory preferences and a fixed seed, and is only asked
// which scene and template names exist. The environment's lambdas refer to an engine that is gone
// on return, so no parsed command may keep them.
std::optional<Script> ParseAgainstGame(const std::string& path, const std::string& text, const CommandTable& commands,
                                       ScriptError& error) {
  MemoryPreferences scratchPrefs;
  HeadlessPlatform scratch(scratchPrefs, 0);
  RegisterGameAssets(scratch.GetEngine());
  Engine& engine = scratch.GetEngine();
  ScriptEnvironment environment{
      [&engine](std::string_view name) { return engine.HasScene(name); },
      [&engine](std::string_view name) { return engine.HasTemplate(name); },
  };
  return ParseScript(path, text, commands, environment, error);
}

}  // namespace

std::optional<Script> LoadScript(const std::string& path, const CommandTable& commands) {
  std::string text;
  std::string readError;
  if (!ReadScriptFile(path, text, readError)) {
    std::fprintf(stderr, "twofold: cannot read the script %s: %s\n", path.c_str(), readError.c_str());
    return std::nullopt;
  }
  ScriptError error;
  std::optional<Script> script = ParseAgainstGame(path, text, commands, error);
  if (!script) std::fprintf(stderr, "%s\n", error.Text().c_str());
  return script;
}

// Writes by length, because a string_view need not end in a null character.
void PrintLine(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

// Each identifier is replaced on its own: giving only --ad-app-id leaves both unit identifiers at
// their defaults.
AdSettings AdSettingsFrom(const CommandLineOptions& options) {
  AdSettings settings = AdSettings::Defaults();
  if (options.adAppId) settings.appId = *options.adAppId;
  if (options.adBannerUnit) settings.bannerUnit = *options.adBannerUnit;
  if (options.adInterstitialUnit) settings.interstitialUnit = *options.adInterstitialUnit;
  return settings;
}

void StartRun(Engine& engine, const CommandLineOptions& options) {
  if (!options.restorePath) {
    engine.LoadScene(kFirstScene);
    return;
  }
  const std::string& path = *options.restorePath;
  auto tell = [&path](std::string_view why) {
    std::fprintf(stderr, "twofold: the run kept in %s cannot be used (%.*s); the game starts at the menu\n",
                 path.c_str(), static_cast<int>(why.size()), why.data());
  };
  std::string text;
  std::string error;
  // One byte past the largest snapshot is enough for the reader to refuse a longer file.
  if (!ReadSmallFile(path, kLargestRunSnapshot, text, error)) {
    // An unreadable file costs only the kept run: the reason is told and the game starts as it
    // would without --restore.
    tell(error);
    engine.LoadScene(kFirstScene);
    return;
  }
  ResumeRunOrStartAtMenu(engine, text, tell);
}

void KeepRunIfAsked(Engine& engine, const CommandLineOptions& options) {
  if (!options.saveRunPath) return;
  // The listener owns its copy of the path and the told flag, which lasts from one call to the
  // next; mutable lets it change. The flag is never cleared, so a later failure stays silent even
  // after a save that worked.
  engine.SetSettledPointListener([&engine, path = *options.saveRunPath, told = false]() mutable {
    std::string problem;
    std::optional<std::string> text = WriteRunSnapshot(engine, &problem);
    // Whichever of the two steps fails leaves its reason in problem for the message below.
    if (text && ReplaceWholeFile(path, *text, problem)) return;
    if (told) return;
    told = true;
    std::fprintf(stderr,
                 "twofold: the run cannot be kept in %s (%s); the game goes on and tries again at the next "
                 "settled point\n",
                 path.c_str(), problem.c_str());
  });
}

int RunScriptOn(ScriptHost& host, const Script& script) {
  ScriptContext context{host, PrintLine};
  host.SetLogListener([](std::string_view line) { PrintLine("log: " + std::string(line)); });
  ScriptError error;
  const ScriptOutcome outcome = RunScript(script, context, error);
  // Flushed before the error is written, so that the script's own lines come first when both
  // streams go to the same place.
  std::fflush(stdout);
  if (outcome == ScriptOutcome::Failed) {
    std::fprintf(stderr, "%s\n", error.Text().c_str());
    return 1;
  }
  return 0;
}

}  // namespace twofold
