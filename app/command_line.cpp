/*
 * Turns the argument vector into a CommandLineOptions, or into one error text when a word is
 * unknown, repeated or malformed. One table pairs each flag's name with a value placeholder and a
 * function that checks and stores the value; ParseCommandLine walks the words, looks them up there
 * and calls that function. Rules that involve several flags are checked after the last word, so
 * the flags may come in any order. Nothing is printed here: the error and the usage text go back
 * to the caller.
 */
#include "command_line.h"

#include <utility>
#include <vector>

#include "scenario/quoted_excerpt.h"
#include "scenario/script_args.h"

namespace twofold {

namespace {

// A row of the flag table. valueName does two jobs: it completes the "needs a value" message, and
// when empty it tells the parser that the flag takes no value. apply is a plain function pointer,
// so a lambda used for it must not capture anything.
struct Flag {
  std::string_view name;
  std::string_view valueName;  // empty for a flag without a value
  // Sets the option from the flag's value; returns an error text, empty when fine.
  std::string (*apply)(CommandLineOptions& options, std::string_view value);
};

// Leaves options.seed empty when the word does not parse. Seed 0 is a valid choice and stays
// distinct from no seed at all, which main replaces with a system seed.
std::string SetSeed(CommandLineOptions& options, std::string_view value) {
  const std::optional<uint64_t> seed = ParseWholeWord<uint64_t>(value);
  if (!seed) return "--seed takes a whole number from 0 up, not " + QuotedExcerpt(value);
  options.seed = *seed;
  return {};
}

// The largest side is itself allowed: 16384x1 passes, 16385x1 is refused.
constexpr int kLargestWindowSide = 16384;
// RunDesktop narrows the frame count to int, so this limit must stay below 2147483647.
constexpr int64_t kMostFrames = 100000000;

// Splits the value at the first x, so 540x960 becomes "540" and "960". A missing x, a side that
// does not parse and a side out of range all end in the same message.
std::string SetWindow(CommandLineOptions& options, std::string_view value) {
  const size_t x = value.find('x');
  // Without the npos test a lone "960" would pass as 960x960: substr(0, npos) is the whole word,
  // and for the height npos + 1 wraps round to 0 and gives the whole word again.
  const std::optional<int> width = x == std::string_view::npos ? std::nullopt : ParseWholeWord<int>(value.substr(0, x));
  const std::optional<int> height =
      x == std::string_view::npos ? std::nullopt : ParseWholeWord<int>(value.substr(x + 1));
  // The two presence tests must stay in front, because the comparisons dereference the optionals.
  if (!width || !height || *width < 1 || *height < 1 || *width > kLargestWindowSide || *height > kLargestWindowSide) {
    return "--window takes WIDTHxHEIGHT in pixels, each from 1 to " + std::to_string(kLargestWindowSide) +
           " (for example 540x960), not " + QuotedExcerpt(value);
  }
  options.window = WindowSize{*width, *height};
  return {};
}

std::string SetFrames(CommandLineOptions& options, std::string_view value) {
  const std::optional<int64_t> frames = ParseWholeWord<int64_t>(value);
  if (!frames || *frames < 1 || *frames > kMostFrames) {
    return "--frames takes a whole number from 1 to " + std::to_string(kMostFrames) + ", not " + QuotedExcerpt(value);
  }
  options.frames = *frames;
  return {};
}

// Sets a text option that must not be empty.
template <std::optional<std::string> CommandLineOptions::*field>
std::string SetText(CommandLineOptions& options, std::string_view value) {
  // Reached by "--screenshot=" or by an empty argument after the flag. Several flags share this
  // function and it is not told which one called it, so the text names none.
  if (value.empty()) return "an empty value is not allowed here";
  options.*field = std::string(value);
  return {};
}

// Names must be unique, since FindFlag returns the first match. Handlers of flags without a value
// ignore their second parameter; the parser has already refused a value for them.
const Flag kFlags[] = {
    {"--version", "",
     [](CommandLineOptions& o, std::string_view) -> std::string {
       o.version = true;
       return {};
     }},
    {"--window", "WxH", SetWindow},
    {"--frames", "N", SetFrames},
    {"--screenshot", "FILE", SetText<&CommandLineOptions::screenshotPath>},
    {"--offline", "",
     [](CommandLineOptions& o, std::string_view) -> std::string {
       o.offline = true;
       return {};
     }},
    {"--verbose", "",
     [](CommandLineOptions& o, std::string_view) -> std::string {
       o.verbose = true;
       return {};
     }},
    {"--ad-app-id", "ID", SetText<&CommandLineOptions::adAppId>},
    {"--ad-banner-unit", "ID", SetText<&CommandLineOptions::adBannerUnit>},
    {"--ad-interstitial-unit", "ID", SetText<&CommandLineOptions::adInterstitialUnit>},
    {"--help", "",
     [](CommandLineOptions& o, std::string_view) -> std::string {
       o.help = true;
       return {};
     }},
    {"--headless", "",
     [](CommandLineOptions& o, std::string_view) -> std::string {
       o.headless = true;
       return {};
     }},
    {"--script", "FILE",
     [](CommandLineOptions& o, std::string_view v) -> std::string {
       // scriptPath is a plain string whose empty state means "no script", so an empty value would
       // look as if the flag had not been given.
       if (v.empty()) return "--script takes a file name";
       o.scriptPath = std::string(v);
       return {};
     }},
    {"--prefs", "PATH",
     [](CommandLineOptions& o, std::string_view v) -> std::string {
       // RunDesktop itself passes an empty path when scores are not kept; refusing it here keeps
       // "--prefs=" from meaning the same.
       if (v.empty()) return "--prefs takes a path";
       o.prefsPath = std::string(v);
       return {};
     }},
    {"--seed", "N", SetSeed},
    {"--restore", "FILE", SetText<&CommandLineOptions::restorePath>},
    {"--save-run", "FILE", SetText<&CommandLineOptions::saveRunPath>},
};

// The flag named by `name`: its full name, or -h for --help.
const Flag* FindFlag(std::string_view name) {
  // Mapped before the lookup, so the duplicate check, which compares table names, also catches "-h
  // --help".
  if (name == "-h") name = "--help";
  for (const Flag& flag : kFlags) {
    if (flag.name == name) return &flag;
  }
  return nullptr;
}

}  // namespace

// Stops at the first bad word and drops what was gathered so far: the caller gets either a
// complete set of options or an error text.
CommandLineParse ParseCommandLine(int argc, const char* const argv[]) {
  CommandLineOptions options;
  // Views of the names in kFlags, which live as long as the program.
  std::vector<std::string_view> seen;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    // --flag=value is the same as --flag value.
    const size_t equals = word.starts_with("--") ? word.find('=') : std::string_view::npos;
    // Without "=" the position is npos and substr returns the whole word. Only the first "="
    // splits: --prefs=a=b gives the name --prefs and the value a=b.
    const std::string_view name = word.substr(0, equals);
    const Flag* flag = FindFlag(name);
    if (flag == nullptr) return {std::nullopt, "unknown argument " + QuotedExcerpt(word)};
    for (std::string_view earlier : seen) {
      if (earlier == flag->name) return {std::nullopt, std::string(flag->name) + " is given twice"};
    }
    seen.push_back(flag->name);
    std::string_view value;
    if (equals != std::string_view::npos) {
      // Refused even when nothing follows the sign, as in "--offline=".
      if (flag->valueName.empty()) return {std::nullopt, std::string(flag->name) + " takes no value"};
      value = word.substr(equals + 1);
    } else if (!flag->valueName.empty()) {
      if (i + 1 >= argc) {
        return {std::nullopt, std::string(flag->name) + " needs a value: " + std::string(flag->name) + " " +
                                  std::string(flag->valueName)};
      }
      // The next word is taken whatever it looks like: "--script --seed 7" makes "--seed" the
      // script's path, and 7 is then an unknown argument. Advancing i keeps the loop from reading
      // the value as a flag.
      value = argv[++i];
    }
    if (std::string error = flag->apply(options, value); !error.empty()) return {std::nullopt, error};
  }
  // Comes before the combination rules, so "--headless --help" shows the help instead of asking
  // for a script. A malformed word anywhere on the line still wins over both.
  if (options.help || options.version) return {options, {}};
  if (options.headless) {
    if (options.scriptPath.empty()) return {std::nullopt, "--headless needs --script FILE"};
    const std::pair<bool, std::string_view> windowOnly[] = {{options.window.has_value(), "--window"},
                                                            {options.frames.has_value(), "--frames"},
                                                            {options.screenshotPath.has_value(), "--screenshot"}};
    for (const auto& [given, name] : windowOnly) {
      if (given) return {std::nullopt, std::string(name) + " is for the window and has no meaning with --headless"};
    }
    return {options, {}};
  }
#ifndef TWOFOLD_HAS_DESKTOP
  // Ends the function in such a build, so only headless options get past it and main can call
  // RunHeadlessScript without testing for them.
  return {std::nullopt, "this build has no window (it was built without SDL2): give --headless --script FILE"};
#endif
  if (options.frames && !options.scriptPath.empty()) {
    return {std::nullopt, "--frames and --script cannot be combined: a script runs its own frames"};
  }
  // The picture is written by RunFrames, which RunDesktop calls only when a frame count is given.
  if (options.screenshotPath && !options.frames) {
    return {std::nullopt, "--screenshot needs --frames N (in a script, use the screenshot command)"};
  }
  return {options, {}};
}

// Written by hand, apart from kFlags: a new row in the table needs its line here too.
std::string UsageText() {
  return "usage: twofold [--window WxH] [--frames N [--screenshot FILE]] [--script FILE] [--offline]\n"
         "               [--prefs PATH] [--seed N] [--verbose] [AD IDENTIFIERS]\n"
         "       twofold --headless --script FILE [--prefs PATH] [--seed N] [--offline] [AD IDENTIFIERS]\n"
         "  --window WxH          open the window at that size in pixels (default 540x960)\n"
         "  --frames N            run exactly N frames, then quit\n"
         "  --screenshot FILE     with --frames: write the last frame as a PNG\n"
         "  --script FILE         run a scenario script in the window (it may take screenshots)\n"
         "  --offline             play without network access: no ads load\n"
         "  --headless            run without a window, driven by a scenario script\n"
         "  --prefs PATH          keep best scores in the store at PATH (default: the player's data\n"
         "                        folder in a window, memory with --headless)\n"
         "  --restore FILE        start from the run kept in FILE (see --save-run), not at the menu\n"
         "  --save-run FILE       keep the run in FILE, written anew at every settled point\n"
         "  --seed N              seed the shared random generator\n"
         "  --verbose             print the game's development log lines (game-over checks)\n"
         "  AD IDENTIFIERS: --ad-app-id ID, --ad-banner-unit ID, --ad-interstitial-unit ID\n"
         "                        the ad network's application and ad unit identifiers\n"
         "  --version             show the version\n"
         "  -h, --help            show this text\n"
         "  A flag's value may also follow it after \"=\": --seed=7\n";
}

}  // namespace twofold
