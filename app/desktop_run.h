#pragma once

#include "command_line.h"

namespace twofold {

// Runs the game in a window: the player's loop, exactly --frames N, or a --script. Exit codes: 0 the
// run ended normally, 1 no window or font, a screenshot that could not be written, or a script
// command that failed, 2 a script that could not be read or parsed.
int RunDesktop(const CommandLineOptions& options);

}  // namespace twofold
