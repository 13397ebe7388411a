/*
 * Parses the command line, answers --help and --version itself, and otherwise hands the options to
 * the windowed or the headless run, whose result becomes the exit status. A malformed line ends
 * with status 2. A missing seed is filled in beforehand, so either run receives one.
 */
#include <cstdio>

#include "assets/theme.h"
#include "command_line.h"
#include "headless_run.h"
#include "system_seed.h"
#ifdef TWOFOLD_HAS_DESKTOP
#include "desktop_run.h"
#endif
#ifdef __wasi__
#include "wasi_working_folder.h"
#endif

int main(int argc, char** argv) {
#ifdef __wasi__
  // Must come before any file is opened, since relative paths depend on it.
  twofold::EnterHostWorkingFolder();
#endif
  twofold::CommandLineParse parsed = twofold::ParseCommandLine(argc, argv);
  if (!parsed.options) {
    std::fprintf(stderr, "twofold: %s; try --help\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options->help) {
    std::fputs(twofold::UsageText().c_str(), stdout);
    return 0;
  }
  if (parsed.options->version) {
    std::printf("twofold %s\n", TWOFOLD_VERSION);
    return 0;
  }
  if (!parsed.options->seed) parsed.options->seed = twofold::SystemSeed();
  // Before any scene is built: scenes take the theme's colours as they are built.
  twofold::theme::UseDarkTheme(parsed.options->darkTheme);
#ifdef TWOFOLD_HAS_DESKTOP
  if (!parsed.options->headless) return twofold::RunDesktop(*parsed.options);
#endif
  return twofold::RunHeadlessScript(*parsed.options);
}
