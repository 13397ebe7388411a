#pragma once

#include "command_line.h"

namespace twofold {

// Runs the scenario script of `options` under the headless backend. Exit codes: 0 the script ran
// to its end, 1 a command failed while running, 2 the script could not be read or parsed (then
// nothing has run and the preferences store was not opened).
int RunHeadlessScript(const CommandLineOptions& options);

}  // namespace twofold
